// The English texts of the parts the photo measuring tools share.
export const PHOTO_TOOLS_TEXT_EN: Readonly<Record<string, string>> = {
  "photoTools.drop": "Drop a photo here",
  "photoTools.choose": "Choose a photo",
  "photoTools.paste": "or paste one with {mod}+V",
  "photoTools.filter": "Pictures",
  "photoTools.stopped": "The photo tool stopped. Please try again.",
};
