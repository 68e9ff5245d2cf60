#!/usr/bin/env bash
# CI: build the Debian package in the release build, install it with dpkg, run each installed
# program once on an installed example, read the manual pages, check the installed Vim syntax
# file and the setups of Neovim and Emacs, and remove the package again (also when a check fails). Needs root (or sudo) for dpkg.
# Usage: .ci/package_test.sh [BUILD_DIR]   (default build/release, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

if dpkg-query -W -f='${Status}' irtl-tools 2>/dev/null | grep -q 'ok installed'; then
  echo "package_test: irtl-tools is installed already; not touching it" >&2
  exit 1
fi

rm -f "$build"/irtl-tools_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/irtl-tools_*.deb)
dpkg-deb --info "$deb"
# The libraries that irtlview loads when it first wants them, which no library check finds.
dpkg-deb --field "$deb" Recommends | grep -q 'libgif7' ||
  { echo "package_test: the package does not recommend libgif7" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
  "${sudo[@]}" dpkg -r irtl-tools >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Minimal images exclude manual pages and documents from installs; these must be there.
"${sudo[@]}" dpkg -i --path-include='/usr/share/man/man1/*' \
  --path-include='/usr/share/man/man7/*' --path-include='/usr/share/doc/irtl/*' "$deb"

examples=/usr/share/doc/irtl/examples
built_programs=$(cd "$build/bin" && pwd)
cd "$work"
cp -r "$examples"/. .
fail() { echo "package_test: $*" >&2; exit 1; }

/usr/bin/irtc main_menu.irt menu.bin 2>irtc.log || fail "irtc failed"
grep -q 'Compilation completed.' irtc.log || fail "irtc did not complete"
/usr/bin/bin2irtl menu.bin menu_copy.irt >/dev/null || fail "bin2irtl failed"
/usr/bin/irtc menu_copy.irt menu_copy.bin 2>/dev/null || fail "irtc failed on bin2irtl output"
cmp menu.bin menu_copy.bin || fail "bin2irtl round trip differs"
/usr/bin/irtldec menu.bin menu_dec.irt || fail "irtldec failed"
/usr/bin/irtc menu_dec.irt menu_dec.bin 2>/dev/null || fail "irtc failed on irtldec output"
cmp menu.bin menu_dec.bin || fail "irtldec round trip differs"
/usr/bin/irtlview --text menu.bin >view.txt || fail "irtlview failed"
grep -q 'Main menu' view.txt || fail "irtlview does not show the menu"
/usr/bin/irtlview --gif menu.gif menu.ans || fail "irtlview --gif failed"
[ "$(head -c 6 menu.gif)" = GIF89a ] || fail "irtlview --gif wrote no GIF"
/usr/bin/irtlcheck welcome.irt >check.txt || fail "irtlcheck failed: $(cat check.txt)"
/usr/bin/ans2irtl menu.ans menu_ans.irt 2>ans.log || fail "ans2irtl failed: $(cat ans.log)"
/usr/bin/irtc menu_ans.irt menu_ans.bin 2>/dev/null || fail "irtc failed on ans2irtl output"

# The language server answers a session on its standard streams; its editor setups are there.
lsp_message() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
{
  lsp_message '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{}}'
  lsp_message '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
  lsp_message '{"jsonrpc":"2.0","method":"exit"}'
} | /usr/bin/irtl-lsp >lsp.out || fail "irtl-lsp failed"
grep -q '"serverInfo":{"name":"irtl-lsp"' lsp.out || fail "irtl-lsp did not answer initialize"
for setup in irtl-lsp.lua irtl-lsp.vim irtl-lsp.el vscode-settings.json; do
  [ -f "/usr/share/irtl/editors/$setup" ] || fail "the editor setup $setup is not installed"
done

# Every program the build made is installed and has its page.
for program in "$built_programs"/*; do
  page=$(basename "$program")
  [ -x "/usr/bin/$page" ] || fail "$page is not installed"
  MANPAGER=cat man "$page" >"man_$page.txt" 2>&1 || fail "man $page failed"
  grep -q "^NAME" "man_$page.txt" || fail "man $page shows no page"
done
# The language has its page in section 7.
MANPAGER=cat man 7 irtl >man_irtl.txt 2>&1 || fail "man 7 irtl failed"
grep -q "^NAME" man_irtl.txt || fail "man 7 irtl shows no page"

# Vim finds the installed syntax file on its own (share/vim/vimfiles is in its runtime path).
if command -v vim >/dev/null 2>&1; then
  vim -N -u NONE -i NONE -n -es -c 'filetype on' -c 'syntax on' -c 'edit welcome.irt' \
    -c 'call writefile([&filetype, synIDattr(synID(search("\\[cls\\]"), col(".") + 1, 1), "name")], "vim.txt")' \
    -c 'qall!' || true
  [ "$(cat vim.txt 2>/dev/null)" = "$(printf 'irtl\nirtlPlainCode')" ] ||
    fail "vim does not highlight with the installed syntax file: $(cat vim.txt 2>/dev/null)"
fi
# Neovim finds the installed syntax file through the installed setup (it does not read
# share/vim/vimfiles by itself), and writes a source back with the bytes it was read with.
if command -v nvim >/dev/null 2>&1; then
  printf '[cls]Top row\r\nBottom row' >screen.irt
  cp screen.irt screen_as_read.irt
  nvim --headless -u NONE -i NONE -n -c 'syntax on' \
    -c "lua dofile('/usr/share/irtl/editors/irtl-lsp.lua')" -c 'edit screen.irt' \
    -c 'call writefile([&filetype, get(b:, "current_syntax", "none")], "nvim.txt")' \
    -c 'write' -c 'qall!' >/dev/null 2>&1 || true
  [ "$(cat nvim.txt 2>/dev/null)" = "$(printf 'irtl\nirtl')" ] ||
    fail "neovim does not find the installed syntax file: $(cat nvim.txt 2>/dev/null)"
  cmp -s screen.irt screen_as_read.irt || fail "neovim did not write the source as it read it"
fi
# Emacs gives a source irtl-mode through the installed setup and writes it back with the bytes
# it was read with.
if command -v emacs >/dev/null 2>&1 && emacs --batch --eval "(require 'eglot)" >/dev/null 2>&1; then
  printf '[cls]Top row\r\n\260 Bottom row' >screen.irt
  cp screen.irt screen_as_read.irt
  emacs --batch --eval "(progn (load \"/usr/share/irtl/editors/irtl-lsp.el\" nil t)
      (find-file \"screen.irt\") (set-buffer-modified-p t) (save-buffer)
      (write-region (symbol-name major-mode) nil \"emacs.txt\"))" >/dev/null 2>&1 || true
  [ "$(cat emacs.txt 2>/dev/null)" = "irtl-mode" ] ||
    fail "emacs does not give sources the installed irtl-mode: $(cat emacs.txt 2>/dev/null)"
  cmp -s screen.irt screen_as_read.irt || fail "emacs did not write the source as it read it"
fi
echo "package_test: $deb installs, works and is removed"
