// Tests only: small picture files of every format taken in, made once with
// Pillow from the same 5 × 3 picture (the extended WebP with an alpha
// channel and an Exif block, which is what gives it the VP8X header), and
// headers built by hand for what Pillow does not write.

const FILES_BASE64 = {
  png: "iVBORw0KGgoAAAANSUhEUgAAAAUAAAADCAIAAADUVFKvAAAAGElEQVR4nGNkYDihwcAARywMAQzIAJ0PAEq4AhIgZ1jiAAAAAElFTkSuQmCC",
  jpeg: "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wAARCAADAAUDASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwC58PfhF4O/sQf8U9Z9v4T/AI0UUV+nYvHYr28/3st/5n/meNw9mON/snD/AL+fwr7T/wAz/9k=",
  jpegProgressive:
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wgARCAADAAUDASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAP/xAAVAQEBAAAAAAAAAAAAAAAAAAAEBv/aAAwDAQACEAMQAAABsKcX/8QAFhABAQEAAAAAAAAAAAAAAAAABQQT/9oACAEBAAEFAjyI8f/EABwRAAEDBQAAAAAAAAAAAAAAAAMAAQQFFCIxUf/aAAgBAwEBPwGnyDWg8311f//EABkRAAIDAQAAAAAAAAAAAAAAAAEDABIikf/aAAgBAgEBPwFr23Oj2f/EABYQAAMAAAAAAAAAAAAAAAAAAAACNP/aAAgBAQAGPwKdD//EABUQAQEAAAAAAAAAAAAAAAAAAADR/9oACAEBAAE/IZI//9oADAMBAAIAAwAAABAH/8QAFxEAAwEAAAAAAAAAAAAAAAAAAEFh0f/aAAgBAwEBPxCczaf/xAAXEQADAQAAAAAAAAAAAAAAAAAAUWHR/9oACAECAQE/ELObT//EABgQAAIDAAAAAAAAAAAAAAAAAAARQWHR/9oACAEBAAE/EE9UtP/Z",
  gif: "R0lGODdhBQADAIMAAKCgyHigyFCgyKBQyHhQyFBQyCigyACgyChQyABQyKAAyHgAyFAAyCgAyAAAyAAAACwAAAAABQADAAAIFAAdNGCwQEECBAUIDDhgQEAAAAEBADs=",
  bmp: "Qk1mAAAAAAAAADYAAAAoAAAABQAAAAMAAAABABgAAAAAADAAAADEDgAAxA4AAAAAAAAAAAAAyKAAyKAoyKBQyKB4yKCgAMhQAMhQKMhQUMhQeMhQoADIAADIACjIAFDIAHjIAKAA",
  webpLossy:
    "UklGRloAAABXRUJQVlA4IE4AAABQAgCdASoFAAMAAUAmJbACdEyAfoAB2a3DbAAA/ubo+nUMQEt9//5cVruLev6dVgS9H8ZaCll5j/y4vL/z5FVGy3l9oqo/1//j1vzDAAA=",
  webpLossless: "UklGRjwAAABXRUJQVlA4TC8AAAAvBIAAAHdAkG0zxCLcH+QMgzLI89+DDLC8AAYBIBGoWFJIIbgUVhg1ov/hIce+AAA=",
  webpExtended:
    "UklGRpYAAABXRUJQVlA4WAoAAAAYAAAABAAAAgAAQUxQSA0AAAABD/DA/4iIMAER/Y8AAFZQOCBQAAAAMAIAnQEqBQADAAFAJiWwAnRMgH6gAdhTNlAA/t4FaW19q2JzT59e/Pgv/k1j9c3+/icT4b0flaYof91/5O2O/kbQp50ZbVH/A//HrfmGAABFWElGCgAAAE1NACoAAAAIAAA=",
  tiffLittle:
    "SUkqAAgAAAAKAAABBAABAAAABQAAAAEBBAABAAAAAwAAAAIBAwADAAAAhgAAAAMBAwABAAAAAQAAAAYBAwABAAAAAgAAABEBBAABAAAAjAAAABUBAwABAAAAAwAAABYBBAABAAAAAwAAABcBBAABAAAALQAAABwBAwABAAAAAQAAAAAAAAAIAAgACAAAAMgoAMhQAMh4AMigAMgAUMgoUMhQUMh4UMigUMgAoMgooMhQoMh4oMigoMg=",
} as const;

export type SampleName = keyof typeof FILES_BASE64;

const decode = (text: string): Uint8Array => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

/** A 5 × 3 picture file of the named kind. */
export const samplePicture = (name: SampleName): Uint8Array => decode(FILES_BASE64[name]);
export const SAMPLE_NAMES = Object.keys(FILES_BASE64) as SampleName[];

/** Bytes written big-endian (`be`) or little-endian, for hand-made headers. */
export class ByteWriter {
  private readonly bytes: number[] = [];

  constructor(private readonly littleEndian = false) {}

  text(s: string): this {
    for (const c of s) this.bytes.push(c.charCodeAt(0));
    return this;
  }

  u8(...values: number[]): this {
    this.bytes.push(...values);
    return this;
  }

  u16(n: number): this {
    return this.littleEndian ? this.u8(n & 255, n >>> 8) : this.u8(n >>> 8, n & 255);
  }

  u32(n: number): this {
    const b = [n >>> 24, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
    return this.u8(...(this.littleEndian ? b.reverse() : b));
  }

  zeros(count: number): this {
    for (let i = 0; i < count; i++) this.bytes.push(0);
    return this;
  }

  done(): Uint8Array {
    return Uint8Array.from(this.bytes);
  }
}

/** The signature and IHDR chunk of a PNG: where a file cut after its header ends. */
export const PNG_HEADER_BYTES = 33;

/**
 * A PNG stating a size, its chunks whole but its picture data empty: the
 * signature, IHDR, an empty IDAT and IEND (checksums left 0). It passes the
 * intake's checks, and a decoder stand-in sizes it by its header.
 */
export const pngHeader = (width: number, height: number): Uint8Array =>
  new ByteWriter()
    .u8(137)
    .text("PNG\r\n\x1a\n")
    .u32(13)
    .text("IHDR")
    .u32(width)
    .u32(height)
    .u8(8, 6, 0, 0, 0)
    .u32(0)
    .u32(0)
    .text("IDAT")
    .u32(0)
    .u32(0)
    .text("IEND")
    .u32(0)
    .done();

/** A HEIF-like file: "ftyp" with a brand, then an image-size box per given size. */
export function heifHeader(brand: string, sizes: readonly (readonly [number, number])[]): Uint8Array {
  const w = new ByteWriter()
    .u32(16)
    .text("ftyp")
    .text(brand)
    .u32(0)
    .u32(8 + 20 * sizes.length)
    .text("meta");
  for (const [width, height] of sizes) w.u32(20).text("ispe").u32(0).u32(width).u32(height);
  return w.zeros(16).done();
}
