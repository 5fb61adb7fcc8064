// The stand-in maker service's store: download tickets and the file stream
// over a shelf of items that the test puts there. A ticket is the base64url
// text of the item's fields with the digest, size, media type and file
// format version of its bytes; the stream answers the bytes of the item that
// a ticket names, to a signed-in account only.
import { createHash } from "node:crypto";

const json = (status, body) => ({ status, headers: { "content-type": "application/json" }, body: JSON.stringify(body) });
const FIELDS = ["listingId", "version", "shapeId", "sizeId", "role"];
const keyOf = (fields) => FIELDS.map((f) => String(fields[f])).join("/");

function parsed(text) {
  try {
    const value = JSON.parse(text);
    return value !== null && typeof value === "object" ? value : {};
  } catch {
    return {};
  }
}

/** Bytes 0, 1, ... 250, 0, 1, ...: a large file the test can make again. */
export function patternBytes(size) {
  const block = Buffer.from(Array.from({ length: 251 }, (_, i) => i));
  return size === 0 ? Buffer.alloc(0) : Buffer.alloc(size, block);
}

export class StoreShelf {
  #items = new Map();
  paused = false;

  /**
   * Replaces the shelf: [{listingId, version, shapeId, sizeId, role,
   * mediaType, fileSchema, bodyBase64 | pattern (a size), chunks, pace}].
   */
  replace({ items = [], paused = false }) {
    this.paused = paused;
    this.#items = new Map(
      items.map((item) => {
        const bytes = item.pattern !== undefined ? patternBytes(item.pattern) : Buffer.from(item.bodyBase64 ?? "", "base64");
        return [keyOf(item), { ...item, bytes, sha256: createHash("sha256").update(bytes).digest("hex") }];
      }),
    );
  }

  #ticket(item) {
    const fields = {
      ...Object.fromEntries(FIELDS.map((f) => [f, item[f]])),
      sha256: item.sha256,
      byteCount: item.bytes.length,
      mediaType: item.mediaType,
      fileSchema: item.fileSchema ?? 1,
    };
    return Buffer.from(JSON.stringify(fields)).toString("base64url");
  }

  /** The answer to a store route, or undefined for any other route. */
  answer(method, url, bytes, signedIn) {
    const route = `${method} ${url}`;
    if (route !== "POST /api/v1/store/tickets" && route !== "POST /api/v2/store/stream") return undefined;
    if (!signedIn) return json(401, { code: "sign_in", message: "Sign in first." });
    const body = parsed(bytes.toString("utf8"));
    if (route === "POST /api/v1/store/tickets") {
      const item = this.#items.get(keyOf(body));
      return item ? json(200, { document: this.#ticket(item) }) : json(404, { code: "not_found" });
    }
    if (this.paused) return json(503, { code: "downloads_paused" });
    const fields = typeof body.document === "string" ? parsed(Buffer.from(body.document, "base64url").toString("utf8")) : {};
    const item = this.#items.get(keyOf(fields));
    if (!item) return json(404, { code: "not_found" });
    return {
      status: 200,
      headers: { "content-type": item.mediaType },
      bytes: item.bytes,
      chunks: item.chunks,
      pace: item.pace,
      length: true,
    };
  }
}
