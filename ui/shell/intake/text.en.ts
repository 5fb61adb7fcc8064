import { COLOR_NAME_TEXT_EN } from "../../photo/import";

/** The intake's English texts: refusals of pictures, the paste messages and the colour names. */
export const INTAKE_TEXT_EN: Readonly<Record<string, string>> = {
  "photo.paste.name": "Pasted picture",
  "photo.paste.nothing": "There's no picture on your clipboard to paste. Copy one first, then try again.",
  "photo.paste.svgUnreadable":
    "This SVG drawing on your clipboard couldn't be read, so nothing was pasted. Copy it again, or save it as a PNG and paste that.",
  "photo.paste.svgTooBig":
    "This SVG drawing on your clipboard is too large to paste. Try a simpler drawing, or save it as a PNG and paste that.",
  "photo.paste.blocked":
    "Marrowlace couldn't read your clipboard from the menu. Press {mod}+V to paste the picture instead.",
  "photo.tooBig.file": "This picture is too big to use (over {max} MB). Try saving a smaller copy.",
  "photo.tooBig.pixels": "This picture is too big to use ({mp} megapixels). Try a copy under {max} megapixels.",
  "photo.set.tooMany": "You can work with {max} pictures at once. Remove one before you add another.",
  "photo.set.tooBig":
    "That's more picture than we can hold at once. Together your pictures can be about {max} megapixels; remove one, or use a smaller copy of this one.",
  "error.heic": "This iPhone photo format needs a free Windows add-on. You can also save it as a JPG.",
  "error.photoUnreadable": "We can't read this picture. Try saving it as a JPG or PNG first.",
  "error.photoCutShort.jpeg":
    "We can't read this picture: the JPG file stops before the picture ends. Copy or save it again, or save it as a PNG.",
  "error.photoCutShort.png":
    "We can't read this picture: the PNG file stops before the picture ends. Copy or save it again, or save it as a JPG.",
  "chartPhoto.choose.title": "Choose a chart",
  "chartPhoto.choose.filter": "Chart photos and PDFs",
  "chartPhoto.error.tooBigFile":
    "That file is larger than Marrowlace can bring in ({max} MB). Try a smaller photo or a lower-resolution scan.",
  ...COLOR_NAME_TEXT_EN,
};
