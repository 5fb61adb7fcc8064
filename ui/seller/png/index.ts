// The PNG encoder of shop pictures.
export { encodePng, type PngDeflater, type PngOptions, type RgbaPicture } from "./encode";
export { zlibStored } from "./zlib";
