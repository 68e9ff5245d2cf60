-- Run by nvim_lsp_test.cmake in a headless Neovim: opens a source through the shipped
-- irtl-lsp.lua, asks for the syntax group at its first token, waits for its diagnostics, asks
-- for a hover and the preview, gives the server another base directory and waits for its
-- diagnostics again, then writes a source that ends without a line end, and writes what came to
-- the result file, a line each.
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

vim.fn.writefile(result, os.getenv('IRTL_LSP_RESULT'))
vim.cmd('qall!')
