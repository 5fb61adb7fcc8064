#pragma once
// System printing for a page's window.print(): the web view asks for it with
// its "print" signal, and the handler runs the system print dialog modal to
// the web view's own window (WebKit's own handling leaves the dialog without
// a parent when the window is not on screen, and reports failures nowhere).
// A print job that fails after the dialog is logged and told to the page as
// the event "print-failed" with the failure's message. The end of every
// print is told as "print-ended" with its outcome, "done", "cancelled" or
// "failed": WebKit gives the page no "afterprint" for a print cancelled in
// the dialog, so this is how the page learns it may drop what it showed
// for the print. The end of a print is not told once another print was
// asked of the view.
//
// The paper: WebKitGTK lays printed pages out on the dialog's paper and
// takes no size from the page's @page rule, so a page that prints pictures
// of fixed-size pages asks for its paper first (print_page), and the next
// print of that view starts on it with no margins; the user may still pick
// other paper in the dialog.

// Spelled as the C header spells it.
typedef struct _WebKitWebView WebKitWebView;  // NOLINT(modernize-use-using,bugprone-reserved-identifier)

namespace marrowlace::shell {

inline constexpr char kPrintFailedEvent[] = "print-failed";
inline constexpr char kPrintEndedEvent[] = "print-ended";

// Registers the handler on the web view for its whole life.
void install_print_handler(WebKitWebView* view);

// Whether width × height points is paper a print can have: each side finite,
// above 0 and at most 14,400 points (200 inches).
bool is_print_paper(double width, double height);

// Keeps paper of width × height points (is_print_paper) for the view's next
// print, then asks its page to print (window.print()), so the page's own
// "afterprint" follows the print as it does for a print the page starts.
void print_page(WebKitWebView* view, double width, double height);

}  // namespace marrowlace::shell
