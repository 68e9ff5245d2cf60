" Run by vim_syntax_test.cmake: reads the checks named by g:checks, writes one line per check
" ("ok ..." or "FAIL ...") to g:result, then "done".
let s:out = []
let s:root = g:source_dir
for s:line in readfile(g:checks)
  if s:line =~# '^\s*\(#.*\)\=$'
    continue
  endif
  if s:line =~# '^file '
    let s:file = strpart(s:line, 5)
    let s:path = s:file =~# '^/' ? s:file : s:root . '/' . s:file
    execute 'silent edit! ' . fnameescape(s:path)
    if &filetype !=# 'irtl'
      call add(s:out, 'FAIL ' . s:file . ': filetype is "' . &filetype . '", not "irtl"')
    endif
    call cursor(1, 1)
    let s:from = [1, 1]
    continue
  endif
  let s:group = matchstr(s:line, '^\S\+')
  let s:text = strpart(s:line, len(s:group) + 1)
  let s:mark = stridx(s:text, '|')
  let s:offset = s:mark < 0 ? 0 : s:mark
  let s:text = substitute(s:text, '|', '', '')
  call cursor(s:from[0], s:from[1])
  let s:found = searchpos('\V' . escape(s:text, '\'), 'cW')
  if s:found == [0, 0]
    call add(s:out, 'FAIL ' . s:file . ': "' . s:text . '" not found after line ' . s:from[0])
    continue
  endif
  " The marked byte: the offset counts bytes of the text, which may run over a line end only
  " in the file, never in a check.
  let s:lnum = s:found[0]
  let s:col = s:found[1] + s:offset
  let s:name = synIDattr(synID(s:lnum, s:col, 1), 'name')
  let s:want = s:group ==# 'plain' ? '' : s:group
  let s:where = s:file . ':' . s:lnum . ':' . s:col . ' "' . s:text . '"'
  if s:name ==# s:want
    call add(s:out, 'ok ' . s:where . ' ' . s:group)
  else
    call add(s:out, 'FAIL ' . s:where . ': want ' . s:group . ', got "' . s:name . '"')
  endif
  let s:from = s:found
endfor
call add(s:out, 'done')
call writefile(s:out, g:result)
qall!
