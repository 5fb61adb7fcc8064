// Random damage to valid designs: every read either gives a design that
// keeps the record's rules or refuses with an EmbroideryReadError. A crash
// fails the test; a hang runs into the test's time limit.
import { describe, expect, it } from "vitest";
import { EmbroideryReadError } from "./errors";
import { readEmbroideryDesign } from "./read";
import { listStitches } from "./stitches";
import { EMBROIDERY_SEEDS } from "./testing/seeds";
import { FUZZ_SEED, random } from "../testing/random";

const RUNS = 3000;
const SEED = FUZZ_SEED;

const INTERESTING = [0x00, 0x01, 0x02, 0x03, 0x7f, 0x80, 0x81, 0xc3, 0xf3, 0xfe, 0xff];

function mutate(valid: Uint8Array, rnd: () => number): Uint8Array {
  const pick = (n: number) => Math.floor(rnd() * n);
  let bytes = Uint8Array.from(valid);
  const edits = 1 + pick(4);
  for (let e = 0; e < edits; e++) {
    const at = pick(bytes.length + 1);
    switch (pick(6)) {
      case 0:
        if (at < bytes.length) bytes[at] ^= 1 << pick(8);
        break;
      case 1:
        if (at < bytes.length) bytes[at] = INTERESTING[pick(INTERESTING.length)];
        break;
      case 2: {
        // A huge or negative 32-bit field, either byte order.
        const v = [0xffffffff, 0x7fffffff, 0x80000000, 0x01000000, 0x00ffffff][pick(5)];
        const be = [v >>> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255];
        bytes.set(
          (rnd() < 0.5 ? be : be.reverse()).slice(0, Math.max(0, bytes.length - at)),
          Math.min(at, bytes.length),
        );
        break;
      }
      case 3:
        bytes = bytes.subarray(0, at);
        break;
      case 4: {
        const grown = new Uint8Array(bytes.length + 1);
        grown.set(bytes.subarray(0, at));
        grown[at] = pick(256);
        grown.set(bytes.subarray(at), at + 1);
        bytes = grown;
        break;
      }
      default:
        if (at < bytes.length) bytes = Uint8Array.from([...bytes.subarray(0, at), ...bytes.subarray(at + 1)]);
    }
  }
  return bytes;
}

describe("embroidery readers under random damage", () => {
  it.each(EMBROIDERY_SEEDS)("%s: every damaged file is read or refused cleanly", (_name, fileName, valid) => {
    expect(() => readEmbroideryDesign(valid, fileName)).not.toThrow();
    const rnd = random(SEED ^ fileName.charCodeAt(2));
    const outcomes = { read: 0, refused: 0 };
    for (let run = 0; run < RUNS; run++) {
      const bytes = mutate(valid, rnd);
      let design;
      try {
        design = readEmbroideryDesign(bytes, fileName);
      } catch (error) {
        if (!(error instanceof EmbroideryReadError)) {
          throw new Error(`run ${run} (seed ${SEED}) crashed on [${Array.from(bytes).join(",")}]: ${String(error)}`, {
            cause: error,
          });
        }
        expect(error.message.length).toBeGreaterThan(0);
        outcomes.refused++;
        continue;
      }
      outcomes.read++;
      const stitches = listStitches(design.stitches);
      expect(stitches.at(-1)?.cmd).toBe("end");
      expect(stitches.filter((s) => s.cmd === "end")).toHaveLength(1);
      expect(design.colorBlocks).toBe(stitches.filter((s) => s.cmd === "colorChange").length + 1);
      expect(design.hasThreadColors).toBe(design.threads.length === design.colorBlocks);
      for (const s of stitches) expect(Number.isInteger(s.x) && Number.isInteger(s.y)).toBe(true);
    }
    // Both outcomes occur, so the damage neither always nor never breaks the file.
    expect(outcomes.read).toBeGreaterThan(0);
    expect(outcomes.refused).toBeGreaterThan(0);
  });
});
