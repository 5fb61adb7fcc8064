#pragma once
// System printing for a page's window.print(): the web view asks for it with
// its "print" signal, and the handler runs the system print dialog modal to
// the web view's own window (WebKit's own handling leaves the dialog without
// a parent when the window is not on screen, and reports failures nowhere).
// A print job that fails after the dialog is logged and told to the page as
// the event "print-failed" with the failure's message.

// Spelled as the C header spells it.
typedef struct _WebKitWebView WebKitWebView;  // NOLINT(modernize-use-using,bugprone-reserved-identifier)

namespace marrowlace::shell {

inline constexpr char kPrintFailedEvent[] = "print-failed";

// Registers the handler on the web view for its whole life.
void install_print_handler(WebKitWebView* view);

}  // namespace marrowlace::shell
