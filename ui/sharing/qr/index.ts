// QR codes for links: the module matrix and its SVG drawing.
export { encodeQrCode, encodeQrCodeWithMask, type QrMatrix } from "./encode";
export { qrMaskPenalty } from "./penalty";
export { qrSvgPath } from "./svg";
export type { QrLevel } from "./tables";
