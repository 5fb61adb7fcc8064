// Every reader of outside bytes the fuzzer drives, each with its valid
// seeds and the one kind of error that counts as an honest refusal. Any
// other exception is a crash; the pool counts hangs and memory.
import { readFileSync } from "node:fs";
import { clampZipTime, layoutZip, readChartArchive, writeChartArchive } from "../../document/archive";
import { PatReadError, ChartReadError, readPcStitchChart, readYarnChart } from "../../document/chart-files";
import { fieldsPatBytes, fixedPatBytes, yarnChartBytes } from "../../document/chart-files/testing";
import { EmbroideryReadError, readEmbroideryDesign } from "../../document/embroidery";
import { EMBROIDERY_SEEDS } from "../../document/embroidery/testing/seeds";
import { FormatError } from "../../document/format/errors";
import { readPatternJson } from "../../document/format/read";
import { writePatternJson } from "../../document/format/write";
import { chart, key } from "../../document/testing/fixtures";
import { ChartDocument, setCells, updatePaletteEntry } from "../../document";
import { readTimelapseJournal, TimelapseRecorder, writeTimelapseJournal } from "../../document/timelapse";
import { builtinFileBytes } from "../../fonts/testing/builtin-files";
import { probeFontFile } from "../../fonts/worker/probe";
import { checkPicture, PhotoDecodeError } from "../../photo/intake";
import { samplePicture, SAMPLE_NAMES } from "../../photo/intake/testing/pictures";
import { parseProgressFile } from "../../app/progress/store";
import { readShares } from "../../app/sharing";
import { isShareLinkUrl, shareProblemFor, shareReplies, testerNoteSchema } from "../../sharing";
import { normalizeSettings } from "../../shell/settings/normalize";
import { openPdf, PdfOpenError } from "../../screens/pdf-tab/pdf-document";
import { pdfFixture } from "../../screens/pdf-tab/testing/pdf-fixture";
import { readGraphicPack } from "../../clipart/packs/reader";
import { samplePack } from "../../clipart/packs/testing/sample-pack";
import { nativeReader } from "./native";
import type { Reader } from "./reader";

const encode = (text: string) => new TextEncoder().encode(text);
const utf8 = new TextDecoder();
const RED = { r: 200, g: 20, b: 30 };
const INK = { r: 10, g: 10, b: 10 };
const CREAM = { r: 250, g: 240, b: 220 };

const PDF_FAULTS = new Set([
  "InvalidPDFException",
  "FormatError",
  "UnknownErrorException",
  "PasswordException",
  "ParserEOFException",
  "XRefEntryException",
  "XRefParseException",
]);
/** A TrueType font of thousands of glyphs, from Debian's fonts-dejavu-core. */
const TRUETYPE_SEED = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const formatRefusal = (error: unknown) => error instanceof FormatError;
const archiveChart = () => chart({ cols: 6, rows: 4, colors: 3, cells: "123012301230123012301230" });
const archiveSeed = () => writeChartArchive(archiveChart(), { thumbnail: samplePicture("png") });
/** Chart files the reader refuses by name: a grid and a palette over the limits, a ZIP64 end record. */
async function namedRefusalSeeds(): Promise<Uint8Array[]> {
  const record = JSON.parse(writePatternJson(archiveChart())) as Record<string, unknown>;
  const packed = (changed: Record<string, unknown>) =>
    layoutZip([{ name: "pattern.json", data: encode(JSON.stringify(changed)), level: 1 }], clampZipTime(null));
  const zip64 = (await archiveSeed()).slice();
  const view = new DataView(zip64.buffer);
  for (const at of [8, 10]) view.setUint16(zip64.length - 22 + at, 0xffff, true);
  view.setUint32(zip64.length - 22 + 16, 0xffffffff, true);
  return [
    await packed({ ...record, grid: { cols: 100_000, rows: 100_000, cellAspect: 1 } }),
    await packed({
      ...record,
      palette: Array.from({ length: 160_000 }, (_, i) => ({ key: i + 1, rgb: { r: 0, g: 0, b: 0 } })),
    }),
    zip64,
  ];
}
/** A journal with every kind of step: a reveal, cells, a palette change and a snapshot. */
const journalSeed = () => {
  const doc = new ChartDocument(archiveChart());
  const recorder = new TimelapseRecorder(doc, undefined, { schedule: () => undefined });
  doc.execute(setCells([0, 1, 2], key(2)));
  recorder.flush();
  doc.execute(updatePaletteEntry(key(2), { rgb: RED }));
  recorder.flush();
  doc.execute(
    setCells(
      Array.from({ length: 24 }, (_, i) => i),
      key(1),
    ),
  );
  return recorder.snapshot;
};

const embroidery: Reader[] = EMBROIDERY_SEEDS.map(([format, fileName, bytes]) => ({
  name: `embroidery ${format}`,
  seeds: () => [bytes],
  read: (input) => readEmbroideryDesign(input, fileName),
  isRefusal: (error) => error instanceof EmbroideryReadError,
}));

const settingsSeed = {
  theme: "dark",
  locale: "en-GB",
  editor: { grid: true, zoom: 2, rulers: false },
  recent: ["a", "b"],
  print: { paper: "A4", margins: [10, 10, 10, 10] },
};

const SHARED_NOTE = {
  id: "00000000-0000-4000-8000-000000000001",
  linkId: "00000000-0000-4000-8000-000000000002",
  linkLabel: "Ann",
  version: 1,
  rowIndex: 0,
  rowN: 1,
  rowHash: "ee6c13b2",
  cell: [0, 1],
  kind: "typo",
  body: "Row 1 says 3 but I count 4.",
  testerName: "Ann",
  status: "open",
  replies: [{ body: "Thanks", at: "2026-12-17T10:00:00.000Z" }],
  createdAt: "2026-12-17T09:00:00.000Z",
  updatedAt: "2026-12-17T10:00:00.000Z",
};
const sharesSeed = {
  "chart-1": {
    test: {
      patternId: "00000000-0000-4000-8000-000000000003",
      title: "Tulips",
      version: 2,
      links: [
        {
          id: "l",
          label: "Ann",
          url: "https://marrowlace.orlendale.com/s/1",
          expiresAt: null,
          revokedAt: null,
          firstUsedAt: null,
        },
        { id: "m", label: "Bo", url: "javascript:alert(1)", expiresAt: null, revokedAt: null, firstUsedAt: null },
      ],
      notes: [SHARED_NOTE],
      notesSince: "2026-12-17T10:00:00.000Z",
      seen: [SHARED_NOTE.id],
      rowHashes: ["ee6c13b2"],
    },
    follow: { patternId: "p", base: { marks: [[0, 1]] } },
  },
};
const isText = (value: unknown) => typeof value === "string";
const isTextOrNull = (value: unknown) => value === null || typeof value === "string";

/** The records read from `shares.json` hold nothing unchecked: a wrong field is a crash. */
function checkShares(text: string): void {
  for (const [id, record] of readShares(text)) {
    const test = record.test;
    const fits =
      /^[A-Za-z0-9_-]{1,64}$/.test(id) &&
      (test === undefined ||
        (isText(test.patternId) &&
          isText(test.title) &&
          Number.isInteger(test.version) &&
          isTextOrNull(test.notesSince) &&
          test.links.every(
            (l) => isText(l.id) && isShareLinkUrl(l.url) && isTextOrNull(l.label) && isTextOrNull(l.revokedAt),
          ) &&
          test.notes.every((note) => testerNoteSchema.safeParse(note).success) &&
          test.seen.every(isText) &&
          test.rowHashes.every(isText))) &&
      (record.follow === undefined || isText(record.follow.patternId));
    if (!fits) throw new Error(`shares.json kept an unchecked record for ${id}`);
  }
}

/** Every share reply record and the refusal reader take any JSON without throwing. */
function readShareReply(text: string): void {
  let value: unknown = null;
  try {
    value = JSON.parse(text);
  } catch {
    // A reply that is not JSON reads as null.
  }
  for (const schema of Object.values(shareReplies)) schema.safeParse(value);
  shareProblemFor(400, value);
}

export const READERS: readonly Reader[] = [
  {
    name: "chart archive",
    seeds: async () => [await archiveSeed(), ...(await namedRefusalSeeds())],
    read: (input) => readChartArchive(input),
    isRefusal: formatRefusal,
  },
  {
    name: "pattern.json",
    seeds: () => [encode(writePatternJson(chart({ cols: 6, rows: 4, colors: 3, cells: "123012301230123012301230" })))],
    read: (input) => readPatternJson(utf8.decode(input)),
    isRefusal: formatRefusal,
  },
  ...embroidery,
  {
    name: ".pat",
    seeds: () => [
      fixedPatBytes({
        cols: 3,
        rows: 2,
        notes: "Two strands.",
        threads: [
          { rgb: RED, code: "321", name: "Red" },
          { rgb: INK, code: "310" },
        ],
        runs: [
          [2, 1, 1],
          [2, 0, 255],
          [2, 2, 1],
        ],
      }),
      fieldsPatBytes({
        cols: 2,
        rows: 2,
        threads: [{ rgb: RED, code: "321" }],
        records: [
          [1, 0, 1, 0, 0],
          [1, 0, 1, 1, 1],
        ],
      } as Parameters<typeof fieldsPatBytes>[0]),
    ],
    read: (input) => readPcStitchChart(input),
    isRefusal: (error) => error instanceof PatReadError,
  },
  {
    name: ".chart",
    seeds: () => [
      yarnChartBytes({
        cols: 3,
        rows: 2,
        title: "Tulips",
        colors: [{ rgb: RED, code: "A12", name: "Poppy" }, { rgb: INK }, { rgb: CREAM, name: "Cream" }],
        cells: [1, 2, 3, 0, 1, 2],
      }),
    ],
    read: (input) => readYarnChart(input),
    isRefusal: (error) => error instanceof ChartReadError,
  },
  {
    name: "font files",
    // Two built-in WOFF2 files and a full TrueType font of the system's.
    seeds: () => [
      builtinFileBytes("google:tiny5", "regular")!,
      builtinFileBytes("google:silkscreen", "regular")!,
      new Uint8Array(readFileSync(TRUETYPE_SEED)),
    ],
    // Refusals are answers, not exceptions: anything thrown is a crash.
    read: (input) => probeFontFile(input, 1 << 24),
    isRefusal: () => false,
  },
  {
    name: "pictures",
    seeds: () => SAMPLE_NAMES.map((name) => samplePicture(name)),
    read: (input) => checkPicture(input, "fuzzed"),
    isRefusal: (error) => error instanceof PhotoDecodeError,
  },
  {
    name: "PDF",
    seeds: () => [pdfFixture(2)],
    read: async (input) => {
      const pdf = await openPdf(input);
      try {
        await pdf.pageSize(1);
      } finally {
        await pdf.close();
      }
    },
    // A page the loader cannot read fails the page, as pdf.js names its faults.
    isRefusal: (error) => error instanceof PdfOpenError || (error instanceof Error && PDF_FAULTS.has(error.name)),
  },
  nativeReader("release document", "updater/updater_fuzz_reader", "release"),
  nativeReader("minisign signature", "updater/updater_fuzz_reader", "signature"),
  {
    name: "settings",
    seeds: () => [encode(JSON.stringify(settingsSeed))],
    read: (input) => normalizeSettings(JSON.parse(utf8.decode(input))),
    isRefusal: (error) => error instanceof SyntaxError,
  },
  {
    // Never refuses: a bad journal becomes an empty one or one reveal of the chart it is opened with.
    name: "time-lapse journal",
    seeds: () => [writeTimelapseJournal(journalSeed())],
    read: (input) => new TimelapseRecorder(new ChartDocument(archiveChart()), readTimelapseJournal(input)).snapshot,
    isRefusal: () => false,
  },
  {
    name: "progress store",
    seeds: () => [
      encode(JSON.stringify([{ chartId: "a", rows: [1, 2, 3], updated: 1_700_000_000_000, row: 3, minutes: 42 }])),
    ],
    read: (input) => parseProgressFile(utf8.decode(input)),
    isRefusal: (error) => error instanceof SyntaxError || (error instanceof Error && error.message.includes("no list")),
  },
  {
    // Never refuses: what does not fit is skipped or repaired.
    name: "shares.json",
    seeds: () => [encode(JSON.stringify(sharesSeed))],
    read: (input) => checkShares(utf8.decode(input)),
    isRefusal: () => false,
  },
  {
    // Never throws: a pack is read or refused with a code.
    name: "graphics pack",
    seeds: () => [encode(JSON.stringify(samplePack()))],
    read: (input) => readGraphicPack(input),
    isRefusal: () => false,
  },
  {
    name: "share replies",
    seeds: () => [
      encode(JSON.stringify({ notes: [SHARED_NOTE], serverTime: "2026-12-17T10:00:00.000Z" })),
      encode(JSON.stringify({ code: "cap", message: "Too many shared patterns." })),
      encode(JSON.stringify({ link: {}, token: "vqs1_", url: "https://marrowlace.orlendale.com/s/\u202e1" })),
    ],
    read: (input) => readShareReply(utf8.decode(input)),
    isRefusal: () => false,
  },
];
