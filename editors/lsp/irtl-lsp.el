;;; irtl-lsp.el --- IRTL sources in Emacs, with irtl-lsp through eglot  -*- lexical-binding: t -*-

;; *.irt files get irtl-mode, which keeps their bytes as they were read: each byte is its
;; character of the PC set (code page 437), line ends stay as they stand (CR LF as CR LF, a
;; lone LF as LF: a token that spans lines means what its line ends make of it), and saving
;; adds no line end at the end (a converted screen ends without one, and an added CR LF would
;; be a row more on the board).  Eglot (Emacs 29, or Debian's elpa-eglot) starts irtl-lsp for
;; them.  In init.el:
;;
;;   (load "/usr/share/irtl/editors/irtl-lsp.el")
;;
;; or, in a checkout, (load "CHECKOUT/editors/lsp/irtl-lsp.el").  `irtl-lsp-command', when set,
;; is the command that starts the server: (setq irtl-lsp-command '("irtl-lsp" "--all")).
;; The server reads includes and copies as irtc does, from the folder irtc runs in: the one
;; eglot starts it in (the project's root, or the source's folder outside a project), or
;; `irtl-base-directory' when it is set before the server starts, or the irtl.baseDirectory of
;; `eglot-workspace-configuration' (in .dir-locals.el: (:irtl (:baseDirectory "DIR"))).
;; M-x irtl-preview shows the pages the display file shows, named with its size; the quick
;; fixes are M-x eglot-code-actions, a rename M-x eglot-rename.

(require 'eglot)

(defvar irtl-lsp-command '("irtl-lsp")
  "The command that starts the IRTL language server: the program and its arguments.")

(defvar irtl-base-directory nil
  "The folder irtc runs in, whose includes and copies the server reads; nil: the folder eglot
starts the server in.  A relative one is taken from that folder.")

(defun irtl-lsp-initialization-options (_server)
  "The server's settings at its start: irtl.baseDirectory, when `irtl-base-directory' is set."
  (if irtl-base-directory
      (list :irtl (list :baseDirectory (directory-file-name
                                        (expand-file-name irtl-base-directory))))
    eglot--{}))

(defvar irtl-mode-syntax-table
  (let ((table (make-syntax-table)))
    (modify-syntax-entry ?\[ "(]" table)
    (modify-syntax-entry ?\] ")[" table)
    (modify-syntax-entry ?\" "." table)
    (modify-syntax-entry ?\\ "." table)
    table)
  "Tokens are bracketed; nothing else in a source is special.")

(defvar irtl-font-lock-keywords
  '(("\\[comment\\_>[^]]*\\]?" . font-lock-comment-face)
    ("\\[\\(include\\|copy\\|link\\)\\_>" 1 font-lock-preprocessor-face)
    ("\\[/[^]/ \t\r\n]+" . font-lock-variable-name-face))
  "What the editor can tell of a token without the server: comments, directives, definitions.")

;;;###autoload
(define-derived-mode irtl-mode prog-mode "IRTL"
  "Major mode for IRTL sources, the text of display files with their commands in brackets."
  (setq-local require-final-newline nil)
  (setq-local comment-start "[comment ")
  (setq-local comment-end "]")
  (setq-local font-lock-defaults '(irtl-font-lock-keywords)))

;;;###autoload
(add-to-list 'auto-mode-alist '("\\.irt\\'" . irtl-mode))
;; The PC bytes, with no line end changed on reading or writing.
;;;###autoload
(add-to-list 'auto-coding-alist '("\\.irt\\'" . cp437-unix))

(add-to-list 'eglot-server-programs
             `(irtl-mode . ,(lambda (&optional _interactive)
                              (append irtl-lsp-command
                                      '(:initializationOptions
                                        irtl-lsp-initialization-options)))))
(add-hook 'irtl-mode-hook #'eglot-ensure)

(defun irtl-preview ()
  "Show the screen that the display file of this source shows, as irtl-lsp gives it."
  (interactive)
  (let* ((server (eglot--current-server-or-lose))
         (result (eglot-execute-command server 'irtl.preview
                                        (vector (eglot--path-to-uri buffer-file-name))))
         (buffer (get-buffer-create
                  (format "*irtl preview (%d bytes)*" (plist-get result :size)))))
    (with-current-buffer buffer
      (let ((inhibit-read-only t))
        (erase-buffer)
        (insert (plist-get result :text)))
      (special-mode))
    (display-buffer buffer)))

(provide 'irtl-lsp)
;;; irtl-lsp.el ends here
