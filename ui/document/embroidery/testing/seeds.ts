// One small valid file of each embroidery format, with stitches, colour
// changes, jumps, texts and trailing bytes: the seeds random damage starts from.
import {
  control4,
  dstFile,
  dstRecord,
  jefFile,
  PEC_COLOR_CHANGE,
  PEC_END,
  pecFile,
  pecLong,
  pecShort,
  pesFile,
  stitch2,
  vp3File,
} from "./builders";
import { husFile, type HusCommand } from "./hus-builders";

const many = (n: number, make: (k: number) => number[]) => Array.from({ length: n }, (_, k) => make(k)).flat();

const HUS_RECORDS: [HusCommand, number, number][] = [
  ...Array.from({ length: 20 }, (_, k): [HusCommand, number, number] => ["stitch", k - 10, 3]),
  ["colorChange", 0, 0],
  ["trim", 40, -40],
  ...Array.from({ length: 10 }, (): [HusCommand, number, number] => ["stitch", 2, 2]),
  ["end", 0, 0],
];
/** Format name, file name, bytes. */
export const EMBROIDERY_SEEDS: [string, string, Uint8Array][] = [
  [
    "DST",
    "f.dst",
    dstFile(
      [
        ...Array.from({ length: 20 }, (_, k) => dstRecord(k - 10, 10 - k)),
        dstRecord(0, 0, "colorChange"),
        dstRecord(50, -50, "jump"),
        ...Array.from({ length: 10 }, () => dstRecord(3, 3)),
        dstRecord(0, 0, "end"),
      ],
      ["LA:fuzz", "ST:33", "+X:100", "-X:100", "+Y:100", "-Y:100", "ZZ:x"],
    ),
  ],
  [
    "EXP",
    "f.exp",
    Uint8Array.from([
      ...many(20, (k) => stitch2(k - 10, 3)),
      ...control4(0x01, 4, 4),
      ...control4(0x80),
      ...control4(0x04, -9, 9),
      ...many(10, () => stitch2(2, -2)),
    ]),
  ],
  [
    "JEF",
    "f.jef",
    jefFile({
      palette: [1, 2, 3],
      extension: 8,
      stitches: [
        ...many(20, (k) => stitch2(k - 10, 1)),
        ...control4(0x01),
        ...control4(0x02, 30, 30),
        ...stitch2(1, 1),
        ...control4(0x01),
        ...stitch2(1, 1),
        0x80,
        0x10,
        7,
        7,
      ],
    }),
  ],
  [
    "PEC",
    "f.pec",
    pecFile({
      colors: [1, 5],
      stitches: [
        ...many(20, (k) => pecShort(k - 10, 2)),
        ...pecLong(-900, 0x20),
        ...pecLong(400),
        ...PEC_COLOR_CHANGE,
        ...pecShort(1, 1),
        ...PEC_END,
        1,
        2,
      ],
      trailing: 40,
    }),
  ],
  [
    "PES",
    "f.pes",
    pesFile(
      "0060",
      { colors: [13], stitches: [...many(20, (k) => pecShort(k - 10, -3)), ...PEC_END] },
      ["n", "c", "a", "k", "{\\rtf1 note\\u8364?\\bin2 xx}"],
      6,
    ),
  ],
  [
    "VP3",
    "f.vp3",
    vp3File({
      notes: "{\\rtf1 hi}",
      centre: [500, 500],
      blocks: [
        {
          stitches: [...many(20, (k) => [k, 256 - k]), 0x80, 0x01, 0x01, 0x00, 0xff, 0x00, 0x80, 0x02, 0x80, 0x03],
          code: "1",
          name: "a",
          brand: "b",
        },
        { start: [1000, -1000], stitches: [...many(10, () => [2, 2]), 0] },
      ],
      trailing: [9, 9, 9],
    }),
  ],
  ["HUS", "f.hus", husFile({ records: HUS_RECORDS, colors: [3, 30], extension: 4, trailing: 2 })],
  ["VIP", "f.vip", husFile({ format: "VIP", records: HUS_RECORDS, extension: 6 })],
];
