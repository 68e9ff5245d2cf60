" irtl-lsp in Vim through the vim-lsp plugin: irtl buffers (*.irt, with the syntax file of
" the IRTL tools) keep their bytes as they were read (no line end is added at the end: a
" converted screen ends without one, and an added CR LF would be a row more on the board), and
" are attached to irtl-lsp. Source this file from your vimrc after vim-lsp is loaded:
"
"   source /usr/share/irtl/editors/irtl-lsp.vim
"
" or, in a checkout, source CHECKOUT/editors/lsp/irtl-lsp.vim. The server reads includes and
" copies as irtc does, from the folder irtc runs in: the folder Vim starts the server in, or
" g:irtl_base_directory when it is set before this file is sourced.
if exists('g:loaded_irtl_lsp')
  finish
endif
let g:loaded_irtl_lsp = 1

" The syntax file stands in share/vim/vimfiles beside share/irtl/editors, where this file is
" installed (Vim reads it by itself only under /usr), or in a checkout in the build tree's
" editors/generated/vim (build/release first).
function! s:AddSyntaxFile(top) abort
  if !empty(globpath(&runtimepath, 'syntax/irtl.vim', 1, 1))
    return
  endif
  let l:places = [a:top . '/vim/vimfiles', a:top . '/build/release/editors/generated/vim']
  let l:places += glob(a:top . '/build/*/editors/generated/vim', 1, 1)
  for l:place in l:places
    if filereadable(l:place . '/syntax/irtl.vim')
      let &runtimepath .= ',' . escape(l:place, '\,')
      return
    endif
  endfor
endfunction
call s:AddSyntaxFile(expand('<sfile>:p:h:h:h'))

augroup irtl_lsp
  autocmd!
  autocmd BufRead,BufNewFile *.irt setfiletype irtl
  autocmd FileType irtl setlocal nofixendofline
  autocmd User lsp_setup call lsp#register_server({
        \ 'name': 'irtl-lsp',
        \ 'cmd': {server_info -> get(g:, 'irtl_lsp_command', ['irtl-lsp'])},
        \ 'allowlist': ['irtl'],
        \ 'initialization_options': {'irtl': {'baseDirectory': get(g:, 'irtl_base_directory', '')}},
        \ })
augroup END
