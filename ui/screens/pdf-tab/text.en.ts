import type { TextTable } from "../../shell/text";

export const PDF_TAB_TEXT_EN: TextTable = {
  "reader.page.prev": "Previous page",
  "reader.page.next": "Next page",
  "reader.page.label": "Page {page} of {total}",
  "reader.page.alt": "Page {page} of {total} of {name}",
  "reader.zoomOut": "Zoom out",
  "reader.zoomIn": "Zoom in",
  "reader.zoom.value": "{percent}%",
  "reader.zoom.fitWidth": "Fit width",
  "reader.zoom.fitPage": "Fit page",
  "reader.loading": "Opening {name}…",
  "reader.retry": "Try again",
  "reader.pageDone": "Done",
  "reader.error.page": "That page didn't draw. Try the next page, or reopen the file.",
  "reader.resumed": "Opened at page {page}, where you left off.",
  "reader.pagesUnit": "{count, plural, one {# page} other {# pages}}",
  "progress.next.pages": "Next page",
  "reader.startedOver":
    "{count, plural, =0 {Started over} one {Started over — # page unmarked} other {Started over — # pages unmarked}}",
  "reader.markPage": "Mark this page",
  "reader.markPage.undo": "Unmark this page",
  "progress.history.mark": "Marked done",
  "progress.history.unmark": "Unmarked",
  "progress.history.move": "Moved",
  "progress.history.reset": "Started over",
  "reader.error.missing": "That file isn't where it was. It may have been moved, renamed or deleted.",
  "reader.error.damaged":
    "This file isn't a PDF we can read, or it's damaged. Try opening it in your computer's PDF viewer.",
  "reader.error.password":
    "This PDF needs a password. Open it in your computer's PDF viewer and save an unlocked copy.",
  "reader.error.tooLarge": "This PDF is too big to open here. Open it in your computer's PDF viewer.",
  "reader.error.unexpected": "That PDF didn't open. Try again, and report a problem if it keeps happening.",
};
