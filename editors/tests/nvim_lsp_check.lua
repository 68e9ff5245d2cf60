-- Run by nvim_lsp_test.cmake in a headless Neovim: opens a source through the shipped
-- irtl-lsp.lua, asks for the syntax group at its first token, waits for its diagnostics, asks
-- for a hover and the preview, gives the server another base directory and waits for its
-- diagnostics again, then writes a source that ends without a line end; over another source
-- applies two quick fixes and a rename and asks for the colours, the semantic tokens, the inlay
-- hints and the workspace symbols; and writes what came to the result file, a line each.
local result = {}
local function say(line) table.insert(result, line) end

-- As Neovim starts without -u NONE.
vim.cmd('syntax on')
vim.g.irtl_lsp_command = { os.getenv('IRTL_LSP') }
dofile(os.getenv('IRTL_LSP_EDITOR_FILE'))
vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('IRTL_LSP_SOURCE')))
say('filetype ' .. vim.bo.filetype)
say('syntax ' .. tostring(vim.b.current_syntax) .. ' ' ..
    vim.fn.synIDattr(vim.fn.synID(1, 2, 1), 'name'))

-- The diagnostics in order, the base directory's path in their messages as BASE.
local function sayDiagnostics(base)
  local diagnostics = vim.diagnostic.get(0)
  table.sort(diagnostics, function(a, b)
    if a.lnum ~= b.lnum then return a.lnum < b.lnum end
    if a.col ~= b.col then return a.col < b.col end
    return a.severity < b.severity
  end)
  for _, d in ipairs(diagnostics) do
    local message = d.message
    if base ~= nil then
      local at = message:find(base, 1, true)
      while at ~= nil do
        message = message:sub(1, at - 1) .. 'BASE' .. message:sub(at + #base)
        at = message:find(base, 1, true)
      end
    end
    say(string.format('%d:%d-%d:%d %d %s', d.lnum, d.col, d.end_lnum, d.end_col, d.severity,
                      message))
  end
end

local got = vim.wait(5000, function() return #vim.diagnostic.get(0) > 0 end, 20)
say('diagnostics ' .. tostring(got))
sayDiagnostics(nil)

local replies = vim.lsp.buf_request_sync(0, 'textDocument/hover', {
  textDocument = { uri = vim.uri_from_bufnr(0) },
  position = { line = 0, character = 2 },
}, 5000)
for _, reply in pairs(replies or {}) do
  if reply.result then say('hover ' .. reply.result.contents.value:gsub('\n', ' | ')) end
end

vim.cmd('IrtlPreview')
vim.wait(5000, function() return #vim.api.nvim_list_wins() == 2 end, 20)
say(vim.fn.fnamemodify(vim.api.nvim_buf_get_name(0), ':t') .. ': ' ..
    table.concat(vim.api.nvim_buf_get_lines(0, 0, -1, false), '|'))
vim.cmd('close')

-- Another base: the include is read from there, and a hint says so.
vim.cmd('IrtlBaseDirectory parts')
got = vim.wait(5000, function()
  for _, d in ipairs(vim.diagnostic.get(0)) do
    if d.severity == vim.diagnostic.severity.HINT then return true end
  end
  return false
end, 20)
say('another base ' .. tostring(got))
sayDiagnostics(vim.fn.getcwd() .. '/parts')
-- Back to Neovim's current directory, where the rest is read from.
vim.cmd('IrtlBaseDirectory')

-- Saving changes no byte: no line end is added after the last row.
local screen = os.getenv('IRTL_LSP_SCREEN')
local function bytesOf(name)
  local file = assert(io.open(name, 'rb'))
  local bytes = file:read('*a')
  file:close()
  return bytes
end
local before = bytesOf(screen)
vim.cmd('edit ' .. vim.fn.fnameescape(screen))
vim.cmd('write')
say('written as read: ' .. tostring(bytesOf(screen) == before))

-- The editing helpers, over a source of their own that includes another, which stands in the
-- base and not beside it.
vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('IRTL_LSP_FEATURES')))
vim.wait(5000, function() return #vim.diagnostic.get(0) > 0 end, 20)
local uri = vim.uri_from_bufnr(0)
local document = { uri = uri }
local function request(method, params)
  local replies = vim.lsp.buf_request_sync(0, method, params, 5000)
  for _, reply in pairs(replies or {}) do return reply.result, reply.error end
end
local function place(range)
  return string.format('%d:%d-%d:%d', range.start.line, range.start.character,
                       range['end'].line, range['end'].character)
end
local function at(line, character)
  local here = { line = line, character = character }
  return { textDocument = document, range = { start = here, ['end'] = here },
           context = { diagnostics = {} } }
end
for _, where in ipairs({ { 0, 3 }, { 0, 9 } }) do
  local actions = request('textDocument/codeAction', at(where[1], where[2]))
  say('fix ' .. actions[1].title)
  vim.lsp.util.apply_workspace_edit(actions[1].edit, 'utf-16')
end
say('fixed ' .. vim.api.nvim_buf_get_lines(0, 0, 1, false)[1])
local renamed = request('textDocument/rename', {
  textDocument = document, position = { line = 1, character = 15 }, newName = 'aid' })
vim.lsp.util.apply_workspace_edit(renamed, 'utf-16')
say('renamed ' .. vim.api.nvim_buf_get_lines(0, 1, 2, false)[1])
local part = vim.fn.bufnr(vim.fn.getcwd() .. '/part.irt')
say('renamed in part.irt ' .. vim.api.nvim_buf_get_lines(part, 0, 1, false)[1])
-- Saved: the compile reads part.irt as the rename left it.
vim.cmd('silent wall')
say('part.irt written: ' .. bytesOf(vim.api.nvim_buf_get_name(part)))
local _, refused = request('textDocument/rename', {
  textDocument = document, position = { line = 1, character = 15 }, newName = '12' })
say('refused ' .. refused.message)
for _, swatch in ipairs(request('textDocument/documentColor', { textDocument = document })) do
  local c = swatch.color
  say(string.format('colour %s %d,%d,%d', place(swatch.range), c.red * 255 + 0.5,
                    c.green * 255 + 0.5, c.blue * 255 + 0.5))
end
local offered = request('textDocument/colorPresentation', {
  textDocument = document, color = { red = 0.9, green = 0.9, blue = 0.3, alpha = 1 },
  range = at(0, 2).range })
say('nearest ' .. offered[1].label)
local tokens = request('textDocument/semanticTokens/full', { textDocument = document })
say('tokens ' .. table.concat(tokens.data, ','))
local hints = request('textDocument/inlayHint', {
  textDocument = document, range = { start = { line = 0, character = 0 },
                                     ['end'] = { line = 2, character = 0 } } })
for _, hint in ipairs(hints) do
  say(string.format('hint %d:%d %s', hint.position.line, hint.position.character, hint.label))
end
for _, symbol in ipairs(request('workspace/symbol', { query = '' })) do
  say(string.format('symbol %s %s %s', symbol.name,
                    vim.fn.fnamemodify(vim.uri_to_fname(symbol.location.uri), ':t'),
                    place(symbol.location.range)))
end

vim.fn.writefile(result, os.getenv('IRTL_LSP_RESULT'))
vim.cmd('qall!')
