-- irtl-lsp in Neovim (0.7 and later): *.irt files get the file type irtl, and every irtl buffer
-- is attached to one irtl-lsp, started when the first is opened. In init.lua:
--
--   dofile('/usr/share/irtl/editors/irtl-lsp.lua')
--
-- or copy this file into ~/.config/nvim/plugin/. vim.g.irtl_lsp_command, when set, is the
-- command that starts the server (a list, or one program): { 'irtl-lsp', '--all' }.
local client_id = nil

local function command()
  local given = vim.g.irtl_lsp_command
  if given == nil then return { 'irtl-lsp' } end
  if type(given) == 'string' then return { given } end
  return given
end

local function attach(bufnr)
  if client_id == nil or vim.lsp.get_client_by_id(client_id) == nil then
    client_id = vim.lsp.start_client({
      name = 'irtl-lsp',
      cmd = command(),
      root_dir = vim.fn.getcwd(),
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
  callback = function(event) attach(event.buf) end,
})
