import { pdfDict, pdfRef, FNV_START, fnv1aBytes, fnv1aText } from "./format";

/** Zlib-wrapped deflate, as the FlateDecode filter expects. */
export type Deflater = (data: Uint8Array) => Promise<Uint8Array>;

/** Streams of this size or less are stored as they are: compressing them saves nothing. */
export const MIN_COMPRESSED_STREAM = 64;

const encoder = new TextEncoder();
const NULL_BODY = [encoder.encode("null")];

/**
 * The indirect objects of one file. Numbers start at 1 in the order of
 * allocation, so objects can refer to each other before their bodies exist;
 * a body is kept as byte chunks and copied once into the file's buffer.
 */
/** Where an object writer puts its objects: numbers in order of allocation, then bodies. */
export interface PdfObjectSink {
  alloc(): number;
  set(objectNumber: number, body: string | Uint8Array): void;
  stream(objectNumber: number, entries: string, data: Uint8Array, deflate?: Deflater | null): Promise<void>;
}

export class PdfObjectTable implements PdfObjectSink {
  constructor(private readonly bodies: Array<Uint8Array[] | undefined> = []) {}

  /** A table with the same objects, whose changes leave this one as it is; bodies are shared, not copied. */
  clone(): PdfObjectTable {
    return new PdfObjectTable(this.bodies.slice());
  }

  /** The body of an object as its chunks; undefined while it has none. */
  body(objectNumber: number): readonly Uint8Array[] | undefined {
    return this.bodies[objectNumber - 1];
  }

  /** Gives an object the body another table holds for it. */
  setChunks(objectNumber: number, chunks: readonly Uint8Array[] | undefined): void {
    this.bodies[objectNumber - 1] = chunks ? [...chunks] : undefined;
  }

  alloc(): number {
    this.bodies.push(undefined);
    return this.bodies.length;
  }

  get count(): number {
    return this.bodies.length;
  }

  set(objectNumber: number, body: string | Uint8Array): void {
    this.bodies[objectNumber - 1] = [typeof body === "string" ? encoder.encode(body) : body];
  }

  /**
   * Stores a stream object; with a deflater, data longer than 64 bytes is
   * compressed first. `entries` are the dictionary entries before /Filter
   * and /Length (may be empty).
   */
  async stream(objectNumber: number, entries: string, data: Uint8Array, deflate?: Deflater | null): Promise<void> {
    const compress = deflate != null && data.length > MIN_COMPRESSED_STREAM;
    const stored = compress ? await deflate(data) : data;
    const head = `<< ${entries}${compress ? " /Filter /FlateDecode" : ""} /Length ${stored.length} >>\nstream\n`;
    this.bodies[objectNumber - 1] = [encoder.encode(head), stored, encoder.encode("\nendstream")];
  }

  /** The whole file: header, objects, cross-reference table and trailer. */
  serialize(catalog: number, info: number): Uint8Array {
    const header = Uint8Array.of(...encoder.encode("%PDF-1.7\n"), 0x25, 0xe2, 0xe3, 0xcf, 0xd3, 0x0a);
    const count = this.bodies.length;
    const objectHeads = this.bodies.map((_, i) => encoder.encode(`${i + 1} 0 obj\n`));
    const objectTail = encoder.encode("\nendobj\n");
    let size = header.length;
    const offsets: number[] = [];
    this.bodies.forEach((body, i) => {
      offsets.push(size);
      size += objectHeads[i].length + chunksSize(body ?? NULL_BODY) + objectTail.length;
    });
    const xrefAt = size;

    let h = FNV_START;
    for (const body of this.bodies) for (const chunk of body ?? NULL_BODY) h = fnv1aBytes(chunk, h);
    const hex = (v: number) => v.toString(16).padStart(8, "0");
    const id = hex(h) + hex(fnv1aText(String(count), h)) + hex(fnv1aText("a", h)) + hex(fnv1aText("b", h));

    let xref = `xref\n0 ${count + 1}\n0000000000 65535 f \n`;
    for (const offset of offsets) xref += `${String(offset).padStart(10, "0")} 00000 n \n`;
    const trailer =
      `trailer\n${pdfDict([`/Size ${count + 1}`, `/Root ${pdfRef(catalog)}`, `/Info ${pdfRef(info)}`, `/ID [<${id}> <${id}>]`])}\n` +
      `startxref\n${xrefAt}\n%%EOF\n`;
    const tail = encoder.encode(xref + trailer);

    const out = new Uint8Array(size + tail.length);
    out.set(header, 0);
    let at = header.length;
    this.bodies.forEach((body, i) => {
      out.set(objectHeads[i], at);
      at += objectHeads[i].length;
      for (const chunk of body ?? NULL_BODY) {
        out.set(chunk, at);
        at += chunk.length;
      }
      out.set(objectTail, at);
      at += objectTail.length;
    });
    out.set(tail, at);
    return out;
  }
}

function chunksSize(chunks: readonly Uint8Array[]): number {
  let size = 0;
  for (const chunk of chunks) size += chunk.length;
  return size;
}
