// The photo screen: a picture or an embroidery design becomes a new chart.
export { PhotoScreen, type PhotoScreenProps } from "./PhotoScreen";
export { PHOTO_SCREEN_TEXT_EN } from "./text.en";
