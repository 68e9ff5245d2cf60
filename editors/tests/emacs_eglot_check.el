;;; emacs_eglot_check.el --- run by emacs_eglot_test.cmake in emacs --batch  -*- lexical-binding: t -*-

;; Opens a source through the shipped irtl-lsp.el, waits for its diagnostics, asks for a hover,
;; applies the quick fixes at two places and renames a label that an included file defines,
;; saves a source that ends without a line end, and writes what came to the result file, a
;; line each.

(require 'cl-lib)
(require 'subr-x)

(defvar irtl-check-result nil "The lines of the result, last first.")
(defun irtl-check-say (format-string &rest arguments)
  (push (apply #'format format-string arguments) irtl-check-result))

(defun irtl-check-place (position)
  "POSITION as LINE:COLUMN, both from 0, the column in characters."
  (save-excursion
    (goto-char position)
    (format "%d:%d" (1- (line-number-at-pos)) (- position (line-beginning-position)))))

(defun irtl-check-go (line column)
  (goto-char (point-min))
  (forward-line line)
  (forward-char column))

(defun irtl-check-wait (done)
  "Waits up to five seconds for DONE to give non-nil, letting eglot run as the command loop
would."
  (let ((tries 0))
    (while (and (< tries 100) (not (funcall done)))
      (run-hooks 'post-command-hook)
      (accept-process-output nil 0.05)
      (cl-incf tries))
    (funcall done)))

(defun irtl-check-line (line)
  "The text of LINE (from 0), without its CR LF."
  (save-excursion
    (irtl-check-go line 0)
    (string-remove-suffix
     "\r" (buffer-substring-no-properties (line-beginning-position) (line-end-position)))))

(defun irtl-check-changed ()
  "Tells the server of the buffer's changes at once, as the idle timer would, and waits for
the diagnostics of the new text."
  (let ((before (flymake-diagnostics)))
    (eglot--signal-textDocument/didChange)
    (irtl-check-wait (lambda () (not (equal (flymake-diagnostics) before))))))

;; A rename that changes a file no buffer visits asks first; the test says yes.
(fset 'y-or-n-p (lambda (&rest _) t))

(setq irtl-lsp-command (list (getenv "IRTL_LSP")))
;; Eglot starts the server in the project's root, the checkout that holds the build tree; irtc
;; runs where the sources are.
(setq irtl-base-directory default-directory)
(load (getenv "IRTL_LSP_EDITOR_FILE") nil t)
(find-file (getenv "IRTL_LSP_SOURCE"))
(irtl-check-say "mode %s coding %s" major-mode buffer-file-coding-system)

(irtl-check-say "diagnostics %s" (if (irtl-check-wait #'flymake-diagnostics) "t" "nil"))
(dolist (d (sort (flymake-diagnostics)
                 (lambda (a b)
                   (if (/= (flymake-diagnostic-beg a) (flymake-diagnostic-beg b))
                       (< (flymake-diagnostic-beg a) (flymake-diagnostic-beg b))
                     (string< (flymake-diagnostic-text a) (flymake-diagnostic-text b))))))
  (irtl-check-say "%s-%s %s %s" (irtl-check-place (flymake-diagnostic-beg d))
                  (irtl-check-place (flymake-diagnostic-end d)) (flymake-diagnostic-type d)
                  (flymake-diagnostic-text d)))

(irtl-check-go 0 2)
(let ((hover (jsonrpc-request (eglot--current-server-or-lose) :textDocument/hover
                              (eglot--TextDocumentPositionParams))))
  (irtl-check-say "hover %s" (replace-regexp-in-string
                              "\n" " | " (plist-get (plist-get hover :contents) :value))))

;; The quick fixes: the word one edit away from a keyword, and the colour phrase in the wrong
;; order.
(irtl-check-go 0 14)
(eglot-code-actions (point) (point) "quickfix" t)
(irtl-check-changed)
(irtl-check-go 2 3)
(eglot-code-actions (point) (point) "quickfix" t)
(irtl-check-changed)
(irtl-check-say "fixed %s" (irtl-check-line 0))
(irtl-check-say "fixed %s" (irtl-check-line 2))
(irtl-check-say "diagnostics left %d" (length (flymake-diagnostics)))

;; The rename: help is defined in part.irt, which no buffer visits.
(irtl-check-go 2 22)
(eglot-rename "aid")
(irtl-check-say "renamed %s" (irtl-check-line 2))
(with-current-buffer (find-buffer-visiting (expand-file-name "part.irt"))
  (irtl-check-say "renamed in part.irt %s" (buffer-string)))
(condition-case failure
    (eglot-rename "cls")
  (jsonrpc-error
   (irtl-check-say "refused %s" (alist-get 'jsonrpc-error-message (cdr failure)))))

;; Saving changes no byte: no line end is added after the last row, and the CR LF line ends and
;; the PC bytes stay.
(let* ((screen (getenv "IRTL_LSP_SCREEN"))
       (bytes (lambda ()
                (with-temp-buffer
                  (set-buffer-multibyte nil)
                  (insert-file-contents-literally screen)
                  (buffer-string))))
       (before (funcall bytes)))
  (find-file screen)
  (set-buffer-modified-p t)
  (save-buffer)
  (irtl-check-say "written as read: %s" (if (equal (funcall bytes) before) "t" "nil")))

(with-temp-file (getenv "IRTL_LSP_RESULT")
  (set-buffer-file-coding-system 'utf-8-unix)
  (insert (mapconcat #'identity (reverse irtl-check-result) "\n") "\n"))
(kill-emacs 0)
