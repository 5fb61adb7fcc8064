// The photo screen: a picture or an embroidery design becomes a new chart.
export { PhotoScreen } from "./PhotoScreen";
export type { PhotoScreenProps } from "./PhotoHead";
export { PHOTO_SCREEN_TEXT_EN } from "./text.en";
export { prestartPhotoEngine } from "./spare-engine";
