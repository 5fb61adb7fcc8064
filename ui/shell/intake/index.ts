// Dropped and pasted files: the window's drop guard and paste listener,
// picture claims, the clipboard picture, the slots the start tab takes
// files from, decoding with the web view, and where an intake goes.
export { installDropGuard, registerDropHandler, suspendDrops, type DropHandler } from "./drop-guard";
export { claimPictures, offerPictureToClaim, type PictureClaim } from "./claims";
export { installPasteListener, type PasteListenerOptions } from "./paste";
export { readClipboardPicture, type ClipboardPicture } from "./clipboard";
export { pendingPhoto, pendingChartPhoto, type ReadFile, type ChartPhotoItem } from "./pending";
export { decodePicture, type DecodedPicture, type DecodeOptions } from "./decode";
export { looksLikeChart, type ChartOrPicture } from "./chart-question";
export {
  checkedPicture,
  installIntake,
  openChartPhoto,
  openDroppedPicture,
  openPickedPicture,
  pastePictureFromMenu,
  readDroppedFile,
  readPickedFile,
  startPhotoFlow,
  startPortraitFlow,
  type IntakeCore,
} from "./open";
export {
  CHART_PHOTO_EXTENSIONS,
  chartPhotoKind,
  chooseChartPhotoFile,
  openPdfForChart,
  readChartPhotoFile,
  type ChartPhotoCore,
} from "./chart-photo";
export { choosePicture, type PictureDialog, type PictureDialogCore } from "./picture-dialog";
export {
  PICTURE_CHOSEN_MARK,
  PICTURE_READ_MARK,
  forgetPictureChoice,
  markPictureChosen,
  markPictureRead,
} from "./picture-marks";
export { editorClipboard, type EditorClipboard } from "./system-picture";
export { INTAKE_TEXT_EN } from "./text.en";
