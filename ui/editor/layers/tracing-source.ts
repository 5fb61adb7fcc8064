// The picture of a tracing photo comes from a chart file anyone may have
// written. Only an inline PNG, JPEG, WebP or GIF under a size cap is taken,
// and its bytes pass the picture intake's header checks before anything
// decodes them; a remote or file address, another type, a header that does
// not match the declared type or a picture of too many pixels is refused.
import { checkPicture, type PictureHeader } from "../../photo/intake";

/** Most characters of a tracing photo's data URL (about 18 MB of picture). */
export const MAX_TRACING_DATA_URL_CHARS = 24_000_000;
/** Most pixels of a tracing photo read from a chart file (pictures added here are scaled to 2 megapixels). */
export const MAX_TRACING_PIXELS = 16_000_000;

const DATA_URL = /^data:image\/(png|jpeg|webp|gif);base64,([A-Za-z0-9+/]*={0,2})$/;

export interface TracingPicture {
  readonly bytes: Uint8Array;
  readonly type: string;
  readonly header: PictureHeader;
}

function decodeBase64(text: string): Uint8Array | null {
  try {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return null;
  }
}

/** The checked bytes of a tracing photo's picture, or null when it must not be decoded. */
export function tracingPicture(dataUrl: unknown): TracingPicture | null {
  if (typeof dataUrl !== "string" || dataUrl.length > MAX_TRACING_DATA_URL_CHARS) return null;
  const match = DATA_URL.exec(dataUrl);
  if (!match) return null;
  const bytes = decodeBase64(match[2]);
  if (!bytes) return null;
  let header: PictureHeader;
  try {
    header = checkPicture(bytes, `tracing.${match[1]}`);
  } catch {
    return null;
  }
  if (header.format !== match[1] || header.width * header.height > MAX_TRACING_PIXELS) return null;
  return { bytes, type: `image/${match[1]}`, header };
}
