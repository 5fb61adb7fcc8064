// The damage done to a seed: six kinds of change,
// one to eight of them per input, so inputs stay close enough to the valid
// file to reach deep into each reader.

/** Values that sit on the edges readers test against. */
const EDGES = [0, 1, 0x7f, 0x80, 0xff, 0x7fff, 0x8000, 0xffff, 0x7fffffff, 0x80000000, 0xffffffff, 0x01000000];

export const MUTATION_KINDS = [
  "flip a bit",
  "set a byte to an edge value",
  "write a 16- or 32-bit edge value, either byte order",
  "cut the file short",
  "insert, delete or repeat a run of bytes",
  "splice in a run from another seed",
] as const;

export function mutate(seeds: readonly Uint8Array[], rnd: () => number): Uint8Array {
  const pick = (n: number) => Math.floor(rnd() * n);
  const seed = seeds[pick(seeds.length)]!;
  let bytes: Uint8Array = Uint8Array.from(seed);
  const edits = 1 + pick(8);
  for (let e = 0; e < edits; e++) {
    const at = pick(bytes.length + 1);
    const run = 1 + pick(rnd() < 0.8 ? 16 : 4096);
    switch (pick(MUTATION_KINDS.length)) {
      case 0:
        if (at < bytes.length) bytes[at] ^= 1 << pick(8);
        break;
      case 1:
        if (at < bytes.length) bytes[at] = EDGES[pick(5)]!;
        break;
      case 2: {
        const value = EDGES[pick(EDGES.length)]!;
        const width = rnd() < 0.5 ? 2 : 4;
        const big = Array.from({ length: width }, (_, i) => (value >>> (8 * (width - 1 - i))) & 0xff);
        const order = rnd() < 0.5 ? big : big.reverse();
        for (let i = 0; i < width && at + i < bytes.length; i++) bytes[at + i] = order[i]!;
        break;
      }
      case 3:
        bytes = bytes.slice(0, at);
        break;
      case 4: {
        const kind = pick(3);
        const piece =
          kind === 0
            ? Uint8Array.from({ length: run }, () => pick(256))
            : kind === 1
              ? new Uint8Array(0)
              : bytes.slice(at, at + run);
        const tail = bytes.slice(kind === 1 ? at + run : at);
        bytes = concat(bytes.subarray(0, at), piece, tail);
        break;
      }
      default: {
        const other = seeds[pick(seeds.length)]!;
        const from = pick(other.length + 1);
        bytes = concat(bytes.subarray(0, at), other.subarray(from, from + run), bytes.subarray(at + run));
      }
    }
  }
  return bytes;
}

function concat(...parts: Uint8Array[]): Uint8Array {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}
