import { deflateSync, zlibSync } from "fflate";

/** A raw deflate stream (ZIP entries) or one with the zlib header and checksum (PDF streams). */
export type DeflateWrap = "raw" | "zlib";

const STREAM_FORMAT = { raw: "deflate-raw", zlib: "deflate" } as const;

function nativeStream(wrap: DeflateWrap): CompressionStream | null {
  if (typeof CompressionStream !== "function") return null;
  try {
    return new CompressionStream(STREAM_FORMAT[wrap]);
  } catch {
    // An engine that has the stream but not this format.
    return null;
  }
}

/**
 * Deflates at level 6 through the engine's native compression stream (zlib
 * at its default level, 6) where there is one, else through fflate at
 * level 6. The two encoders give different bytes for the same data, both
 * conforming and inflating to the same data; one engine always takes the
 * same path and writes its input as one chunk, so the same data always
 * gives the same bytes there.
 */
export async function deflateBytes(data: Uint8Array, wrap: DeflateWrap): Promise<Uint8Array> {
  const stream = nativeStream(wrap);
  if (!stream) return wrap === "raw" ? deflateSync(data, { level: 6 }) : zlibSync(data, { level: 6 });
  const writer = stream.writable.getWriter();
  // The stream takes only views of plain buffers; their failures surface through the reader below.
  writer
    .write(data.buffer instanceof ArrayBuffer ? (data as Uint8Array<ArrayBuffer>) : data.slice())
    .catch(() => undefined);
  writer.close().catch(() => undefined);
  const reader = stream.readable.getReader();
  const chunks: Uint8Array[] = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
  }
  if (chunks.length === 1) return chunks[0];
  const out = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}
