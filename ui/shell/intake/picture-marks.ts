// Marks on the page's timeline for a picture chosen in the system's dialog:
// when the dialog answered and when the file's bytes were in. The screen
// that opens the picture reads them to trace how long the opening took.
export const PICTURE_CHOSEN_MARK = "marrowlace:picture-chosen";
export const PICTURE_READ_MARK = "marrowlace:picture-read";

export const markPictureChosen = () => void performance.mark(PICTURE_CHOSEN_MARK);
export const markPictureRead = () => void performance.mark(PICTURE_READ_MARK);

/** A picture that did not come through the dialog: the marks of an earlier choice no longer apply. */
export function forgetPictureChoice(): void {
  performance.clearMarks(PICTURE_CHOSEN_MARK);
  performance.clearMarks(PICTURE_READ_MARK);
}
