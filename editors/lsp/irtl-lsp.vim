" irtl-lsp in Vim through the vim-lsp plugin: irtl buffers (*.irt, with the syntax file of
" the IRTL tools) are attached to irtl-lsp. Source this file from your vimrc after vim-lsp is
" loaded:
"
"   source /usr/share/irtl/editors/irtl-lsp.vim
if exists('g:loaded_irtl_lsp')
  finish
endif
let g:loaded_irtl_lsp = 1

augroup irtl_lsp
  autocmd!
  autocmd BufRead,BufNewFile *.irt setfiletype irtl
  autocmd User lsp_setup call lsp#register_server({
        \ 'name': 'irtl-lsp',
        \ 'cmd': {server_info -> get(g:, 'irtl_lsp_command', ['irtl-lsp'])},
        \ 'allowlist': ['irtl'],
        \ })
augroup END
