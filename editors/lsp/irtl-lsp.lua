-- irtl-lsp in Neovim (0.7 and later): *.irt files get the file type irtl and the syntax file of
-- the IRTL tools, every irtl buffer keeps its bytes as they were read (no line end is added at
-- the end: a converted screen ends without one, and an added CR LF would be a row more on the
-- board), and every irtl buffer is attached to one irtl-lsp, started when the first is opened.
-- In init.lua:
--
--   dofile('/usr/share/irtl/editors/irtl-lsp.lua')
--
-- or, in a checkout, dofile('CHECKOUT/editors/lsp/irtl-lsp.lua'). vim.g.irtl_lsp_command, when
-- set, is the command that starts the server (a list, or one program): { 'irtl-lsp', '--all' }.
-- The server reads includes and copies as irtc does, from the folder irtc runs in: Neovim's
-- current directory when the server starts, or vim.g.irtl_base_directory when it is set
-- (before the first source is opened); :IrtlBaseDirectory DIR gives the running server another
-- (no DIR: Neovim's current directory).
-- :IrtlPreview opens a window with the pages the display file shows (as irtlview --text shows
-- them: the screen at each pause and at the end, each after its mark), named with its size.
local client_id = nil

-- The syntax file stands in share/vim/vimfiles beside share/irtl/editors, where this file is
-- installed, or in a checkout in the build tree's editors/generated/vim (build/release first).
-- Neovim reads neither by itself.
local function addSyntaxFile()
  if #vim.api.nvim_get_runtime_file('syntax/irtl.vim', false) > 0 then return end
  local here = debug.getinfo(1, 'S').source:match('^@(.*)[/\\]') or '.'
  here = vim.fn.fnamemodify(here, ':p'):gsub('/$', '')
  local top = vim.fn.fnamemodify(here, ':h:h')
  local places = { top .. '/vim/vimfiles', top .. '/build/release/editors/generated/vim' }
  vim.list_extend(places, vim.fn.glob(top .. '/build/*/editors/generated/vim', true, true))
  for _, place in ipairs(places) do
    if vim.fn.filereadable(place .. '/syntax/irtl.vim') == 1 then
      vim.opt.runtimepath:append(place)
      return
    end
  end
end
addSyntaxFile()

local function command()
  local given = vim.g.irtl_lsp_command
  if given == nil then return { 'irtl-lsp' } end
  if type(given) == 'string' then return { given } end
  return given
end

-- The server's settings: irtl.baseDirectory, where irtc is taken to run (empty: the folder the
-- server was started in).
local function settings(base)
  return { irtl = { baseDirectory = base or vim.g.irtl_base_directory or '' } }
end

local function attach(bufnr)
  if client_id == nil or vim.lsp.get_client_by_id(client_id) == nil then
    client_id = vim.lsp.start_client({
      name = 'irtl-lsp',
      cmd = command(),
      cmd_cwd = vim.fn.getcwd(),
      root_dir = vim.fn.getcwd(),
      init_options = settings(),
    })
  end
  if client_id ~= nil then vim.lsp.buf_attach_client(bufnr, client_id) end
end

vim.api.nvim_create_autocmd({ 'BufRead', 'BufNewFile' }, {
  pattern = '*.irt',
  command = 'setfiletype irtl',
})
vim.api.nvim_create_autocmd('FileType', {
  pattern = 'irtl',
  callback = function(event)
    vim.bo[event.buf].fixendofline = false
    attach(event.buf)
  end,
})

vim.api.nvim_create_user_command('IrtlBaseDirectory', function(opts)
  local base = opts.args ~= '' and vim.fn.fnamemodify(opts.args, ':p'):gsub('(.)/$', '%1')
    or vim.fn.getcwd()
  vim.g.irtl_base_directory = base
  local client = client_id ~= nil and vim.lsp.get_client_by_id(client_id) or nil
  if client ~= nil then
    client.notify('workspace/didChangeConfiguration', { settings = settings(base) })
  end
end, { nargs = '?', complete = 'dir' })

-- The server's irtl.preview command: the display file's size and its pages as text.
vim.api.nvim_create_user_command('IrtlPreview', function()
  local bufnr = vim.api.nvim_get_current_buf()
  local params = { command = 'irtl.preview', arguments = { vim.uri_from_bufnr(bufnr) } }
  vim.lsp.buf_request(bufnr, 'workspace/executeCommand', params, function(err, result)
    if err ~= nil or result == nil then return end
    vim.cmd('new')
    vim.bo.buftype = 'nofile'
    vim.api.nvim_buf_set_name(0, 'irtl preview (' .. result.size .. ' bytes)')
    vim.api.nvim_buf_set_lines(0, 0, -1, false, vim.split(result.text, '\n', { plain = true }))
  end)
end, {})
