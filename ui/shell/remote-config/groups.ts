// The tunable groups of the remote settings: each group's bounds and the
// defaults used when a verified document leaves the group (or a key with a
// default) out. A value of the wrong type or out of bounds fails the parse.
import * as z from "zod/mini";
import { DEFAULT_BUYER_COPIES_CONFIG } from "../../seller/buyers/config";

export const int = (min: number, max: number) => z.int().check(z.minimum(min), z.maximum(max));
export const num = (min: number, max: number) => z.number().check(z.minimum(min), z.maximum(max));
const bool = z.boolean();
/** Trimmed, 1 to `max` characters, and neither "<" nor ">" (shown as it stands, never as markup). */
const plainText = (max: number) =>
  z.string().check(z.refine((s) => s.trim().length >= 1 && s.trim().length <= max && !/[<>]/.test(s)));
const kebabId = (max: number) => z.string().check(z.maxLength(max), z.regex(/^[a-z0-9]+(?:-[a-z0-9]+)*$/));
const shortId = z.string().check(z.regex(/^[a-z0-9-]{1,32}$/));
const CATEGORIES = ["DISPLAY", "SANS_SERIF", "SERIF", "HANDWRITING", "MONOSPACE", "other"] as const;
const byCategory = <T extends z.ZodMiniType>(value: T, extra: readonly string[] = []) =>
  z.object(Object.fromEntries([...CATEGORIES, ...extra].map((c) => [c, value])) as Record<string, T>);
const distinct = <T>(list: readonly T[]) => new Set(list).size === list.length;

/** The product web site's host, where yarn corrections are sent. */
export const SITE_HOST: string =
  (import.meta.env.VITE_SERVICE_ORIGIN as string | undefined) || "marrowlace.orlendale.com";

/** An "https" address on the product web site, without port, user name or password. */
const siteAddress = z.string().check(
  z.maxLength(2_048),
  z.refine((text) => {
    if (!text.startsWith("https://")) return false;
    try {
      const url = new URL(text);
      return url.hostname.toLowerCase() === SITE_HOST.toLowerCase() && !url.port && !url.username && !url.password;
    } catch {
      return false;
    }
  }),
);

const appReports = z.object({
  enabled: bool,
  maxMessageChars: int(100, 20_000),
  maxLogBytes: int(0, 262_144),
  maxChartBytes: int(0, 5_000_000),
  maxScreenshotBytes: z._default(int(0, 2_000_000), 1_000_000),
  linkTesters: z.optional(bool),
});

const enhanceStrength = z.object({
  maxIslandSize: int(1, 64),
  maxRun: int(1, 8),
  minNeighbours: int(0, 7),
  budgetPercent: int(0, 100),
  skeinPercent: int(0, 100),
  colorMaxDeltaE: num(0, 100),
  flagRadius: int(1, 24),
  placeRadius: int(1, 24),
  mergeDeltaE: z._default(num(0, 100), 0),
});
const strength = (values: readonly number[]) => {
  const [maxIslandSize = 0, maxRun = 0, minNeighbours = 0, budgetPercent = 0, mergeDeltaE = 0] = values;
  return {
    maxIslandSize,
    maxRun,
    minNeighbours,
    budgetPercent,
    skeinPercent: 15,
    colorMaxDeltaE: 8,
    flagRadius: 5,
    placeRadius: 3,
    mergeDeltaE,
  };
};

const peek = int(5, 100);
const sizeRecord = z.object({ id: shortId, width: int(320, 4_096), height: int(320, 4_096) });
const header = z.string().check(z.minLength(1), z.maxLength(60));

/** The optional groups, each with its default. */
export const GROUPS = {
  support: z._default(
    z.object({
      reportRetentionDays: int(1, 3_650),
      appReports: z._default(appReports, {
        enabled: false,
        maxMessageChars: 5_000,
        maxLogBytes: 65_536,
        maxChartBytes: 4_000_000,
        maxScreenshotBytes: 1_000_000,
        linkTesters: false,
      }),
    }),
    {
      reportRetentionDays: 90,
      appReports: {
        enabled: false,
        maxMessageChars: 5_000,
        maxLogBytes: 65_536,
        maxChartBytes: 4_000_000,
        maxScreenshotBytes: 1_000_000,
        linkTesters: false,
      },
    },
  ),
  auth: z._default(z.object({ codeMinutes: int(1, 30) }), { codeMinutes: 10 }),
  enhance: z._default(enhanceStrength, strength([1, 1, 2, 6, 0])),
  enhanceStrengths: z._default(z.object({ medium: enhanceStrength, strong: enhanceStrength }), {
    medium: strength([2, 1, 2, 8, 3]),
    strong: strength([3, 2, 2, 12, 5]),
  }),
  outline: z._default(z.object({ maxWidth: int(1, 100) }), { maxWidth: 10 }),
  colorCheck: z._default(z.object({ minDeltaE: num(0, 100), minSharedEdges: int(1, 1_000_000) }), {
    minDeltaE: 10,
    minSharedEdges: 1,
  }),
  stash: z._default(
    z.object({ bitLeftPercent: z.number().check(z.gt(0), z.lt(100)), threadBeads: z._default(bool, true) }),
    { bitLeftPercent: 33, threadBeads: true },
  ),
  yarnTypical: z._default(
    z.record(
      z.string().check(z.regex(/^[A-Za-z0-9]{1,32}$/)),
      z.record(z.enum(["0", "1", "2", "3", "4", "5", "6", "7"]), z.number().check(z.gt(0), z.maximum(100))),
    ),
    {},
  ),
  pictureExport: z._default(z.object({ jpegQualityPercent: int(50, 98) }), { jpegQualityPercent: 92 }),
  yarnMatch: z._default(z.object({ veryCloseDeltaE: num(0, 100), closeDeltaE: num(0, 100) }), {
    veryCloseDeltaE: 6,
    closeDeltaE: 12,
  }),
  layers: z._default(
    z.object({
      maxLayers: int(2, 500),
      tracingOpacityPercent: int(5, 95),
      tracingOpacityMinPercent: int(5, 95),
      tracingOpacityMaxPercent: int(5, 95),
      fadeOthersPercent: int(5, 95),
      tracingPhotoMaxPixels: int(10_000, 40_000_000),
    }),
    {
      maxLayers: 50,
      tracingOpacityPercent: 40,
      tracingOpacityMinPercent: 10,
      tracingOpacityMaxPercent: 90,
      fadeOthersPercent: 35,
      tracingPhotoMaxPixels: 2_000_000,
    },
  ),
  lettering: z._default(
    z.object({
      moreFonts: bool,
      largeDownloadBytes: int(0, 67_108_864),
      readableRowsByCategory: byCategory(int(3, 60)),
      stitchScore: byCategory(num(-100, 100), ["heavyAxis"]),
      fontsource: z._default(bool, true),
      userFontMaxBytes: z._default(int(65_536, 67_108_864), 20_971_520),
      userFontEmbedMaxBytes: z._default(int(0, 33_554_432), 2_097_152),
      systemFonts: z._default(bool, true),
      fontFeelTags: z._default(bool, false),
      fontFeelSource: z._default(z.enum(["google-tags", "own-tags"]), "google-tags"),
      feelMinScore: z._default(int(0, 100), 50),
      recentFonts: z._default(int(0, 20), 5),
    }),
    {
      moreFonts: false,
      largeDownloadBytes: 3_145_728,
      readableRowsByCategory: { DISPLAY: 10, SANS_SERIF: 10, SERIF: 12, HANDWRITING: 18, MONOSPACE: 10, other: 12 },
      stitchScore: { DISPLAY: 30, SANS_SERIF: 20, SERIF: 5, HANDWRITING: -20, MONOSPACE: 0, other: 0, heavyAxis: 10 },
      fontsource: true,
      userFontMaxBytes: 20_971_520,
      userFontEmbedMaxBytes: 2_097_152,
      systemFonts: true,
      fontFeelTags: false,
      fontFeelSource: "google-tags",
      feelMinScore: 50,
      recentFonts: 5,
    },
  ),
  finishedLook: z._default(z.object({ minCellPx: int(2, 40), redesign: z._default(bool, false) }), {
    minCellPx: 8,
    redesign: false,
  }),
  trackProgress: z._default(z.object({ charts: z._default(bool, true) }), { charts: true }),
  shopPictures: z._default(
    z.object({
      sizes: z.array(sizeRecord).check(z.minLength(1), z.maxLength(12)),
      pictures: z.array(z.enum(["cover", "chart", "colors", "closeup"])).check(z.maxLength(4)),
      peekPercent: z.object({ min: peek, max: peek, default: peek }),
      closeupCells: int(4, 60),
      jpegMaxKb: int(100, 20_000),
    }),
    {
      sizes: [
        { id: "square", width: 2_000, height: 2_000 },
        { id: "wide", width: 2_700, height: 2_025 },
        { id: "tall", width: 1_600, height: 2_000 },
      ],
      pictures: ["cover", "chart", "colors"],
      peekPercent: { min: 20, max: 100, default: 40 },
      closeupCells: 12,
      jpegMaxKb: 1_024,
    },
  ),
  yarnLibrary: z._default(
    z.object({
      hiddenLineIds: z.array(kebabId(64)).check(z.maxLength(500), z.refine(distinct)),
      correctionUrl: siteAddress,
    }),
    { hiddenLineIds: [], correctionUrl: `https://${SITE_HOST}/contact` },
  ),
  voiceCommands: z._default(z.object({ enabled: bool, quietMinutes: int(1, 120) }), {
    enabled: false,
    quietMinutes: 10,
  }),
  backgroundRemoval: z._default(z.object({ enabled: bool }), { enabled: true }),
  patternMaker: z._default(
    z.object({
      beta: bool,
      badge: plainText(20),
      title: plainText(80),
      body: plainText(1_200),
      gotIt: plainText(30),
      support: plainText(40),
      printLine: plainText(240),
      siteNote: plainText(240),
    }),
    {
      beta: true,
      badge: "Beta",
      title: "The pattern maker is new",
      body: "The pattern maker is new and still in beta. Please check your pattern and make a gauge swatch before you start.",
      gotIt: "Got it",
      support: "Tell us what you found",
      printLine: "Made with the pattern maker (beta): please check the pattern and make a gauge swatch.",
      siteNote: "New and in beta: please check your pattern and make a gauge swatch before you start.",
    },
  ),
  ai: z._default(
    z.object({
      smartSelect: z._default(bool, true),
      removeObject: z._default(bool, true),
      removeObjectModel: z._default(bool, true),
      lineDrawing: z._default(bool, true),
      sharpen: z._default(bool, true),
    }),
    { smartSelect: true, removeObject: true, removeObjectModel: true, lineDrawing: true, sharpen: true },
  ),
  chartImport: z._default(
    z.object({
      pdf: z._default(bool, true),
      colorPhoto: z._default(bool, true),
      symbolPhoto: z._default(bool, true),
      ocr: z._default(bool, true),
      gridConfirmBelow: z._default(num(0, 1), 0.67),
      hardToReadShare: z._default(num(0, 1), 0.12),
    }),
    {
      pdf: true,
      colorPhoto: true,
      symbolPhoto: true,
      ocr: true,
      gridConfirmBelow: 0.67,
      hardToReadShare: 0.12,
    },
  ),
  skeinMatch: z._default(
    z.object({
      paperTargetL: num(50, 100),
      brightenerB: num(-30, 0),
      brightenerAllowB: num(-15, 0),
      shadowL: num(0, 100),
      clippedPercent: num(0, 100),
      unevenDeltaE: num(0, 100),
      trimPercent: num(0, 45),
      variegatedDeltaE: num(1, 100),
    }),
    {
      paperTargetL: 92,
      brightenerB: -3,
      brightenerAllowB: 0,
      shadowL: 45,
      clippedPercent: 25,
      unevenDeltaE: 6,
      trimPercent: 15,
      variegatedDeltaE: 15,
    },
  ),
  gaugePhoto: z._default(
    z.object({
      suggestCounts: bool,
      minCountStrength: num(0, 1),
      lowConfidenceStrength: num(0, 1),
      minRulerStrength: num(0, 1),
      tiltPercent: num(0, 50),
      smallSwatchIn: num(0, 12),
    }),
    {
      suggestCounts: true,
      minCountStrength: 0.12,
      lowConfidenceStrength: 0.45,
      minRulerStrength: 0.25,
      tiltPercent: 8,
      smallSwatchIn: 2,
    },
  ),
  portraitStudio: z._default(z.object({ graphghanColors: int(2, 40), c2cColors: int(2, 40) }), {
    graphghanColors: 18,
    c2cColors: 14,
  }),
  keepDetails: z._default(
    z
      .object({
        faceDetection: bool,
        weight: num(1, 50),
        maxProtectedShare: num(0.1, 0.95),
        sharpen: num(0, 2),
        simplifyCleanup: z.array(int(0, 16)).check(z.minLength(2), z.maxLength(8)),
        simplifySmooth: z.array(int(0, 4)).check(z.minLength(2), z.maxLength(8)),
        catchlightMinCells: num(0.1, 3),
        defaultSimplify: int(0, 7),
        minFacePercent: num(0, 50),
        manyFaces: int(1, 100),
        mostlyProtectedPercent: num(1, 100),
      })
      .check(z.refine((group) => group.simplifyCleanup.length === group.simplifySmooth.length)),
    {
      faceDetection: true,
      weight: 6,
      maxProtectedShare: 0.6,
      sharpen: 0.5,
      simplifyCleanup: [0, 1, 2, 4, 6],
      simplifySmooth: [0, 0, 1, 1, 2],
      catchlightMinCells: 0.5,
      defaultSimplify: 2,
      minFacePercent: 1.5,
      manyFaces: 6,
      mostlyProtectedPercent: 60,
    },
  ),
  buyerCopies: z._default(
    z.object({
      batchWarn: int(1, 5_000),
      batchMax: int(1, 5_000),
      nameHeaders: z.array(header).check(z.maxLength(40)),
      orderHeaders: z.array(header).check(z.maxLength(40)),
      helpUrl: z.string().check(z.maxLength(300)),
    }),
    {
      batchWarn: DEFAULT_BUYER_COPIES_CONFIG.batchWarn,
      batchMax: DEFAULT_BUYER_COPIES_CONFIG.batchMax,
      nameHeaders: [...DEFAULT_BUYER_COPIES_CONFIG.headers.name],
      orderHeaders: [...DEFAULT_BUYER_COPIES_CONFIG.headers.order],
      helpUrl: DEFAULT_BUYER_COPIES_CONFIG.helpUrl,
    },
  ),
  multiSize: z._default(
    z.object({
      presetIds: z.array(shortId).check(z.maxLength(12)),
      maxCols: int(50, 5_000),
      maxRows: int(50, 5_000),
      detailWarnPercent: num(0, 100),
    }),
    { presetIds: ["baby", "throw", "twin", "queen"], maxCols: 1_000, maxRows: 1_000, detailWarnPercent: 2 },
  ),
  timelapse: z._default(
    z.object({
      enabled: bool,
      lengths: z.array(int(3, 120)).check(z.minLength(1), z.maxLength(6)),
      defaultLength: int(3, 120),
      fps: z.array(int(12, 60)).check(z.minLength(1), z.maxLength(4)),
      defaultFps: int(12, 60),
      holdSeconds: num(0, 10),
      endCardSeconds: num(0, 10),
      marrowlaceCardSeconds: z._default(num(0, 10), 1.5),
      importRevealSeconds: z._default(num(0, 10), 1.5),
      bitrate: int(500_000, 40_000_000),
    }),
    {
      enabled: true,
      lengths: [10, 15, 30, 60],
      defaultLength: 15,
      fps: [24, 30, 60],
      defaultFps: 30,
      holdSeconds: 1.5,
      endCardSeconds: 1.5,
      marrowlaceCardSeconds: 1.5,
      importRevealSeconds: 1.5,
      bitrate: 6_000_000,
    },
  ),
  share: z._default(
    z.object({
      enabled: bool,
      testerLinks: z._default(bool, true),
      phoneFollow: z._default(bool, true),
      maxSnapshotBytes: int(10_000, 480_000),
      maxCells: int(100, 4_000_000),
      maxSharedPatterns: int(1, 1_000),
      maxLinksPerPattern: int(1, 200),
      testerLinkDays: z.object({ default: int(1, 365), max: int(1, 365) }),
      followIdleDays: int(1, 365),
      notesPerHourPerLink: int(1, 1_000),
      maxNotesPerLink: int(1, 10_000),
      reportsToSuspend: int(1, 100),
      keepNotesDays: int(0, 365),
      syncSeconds: int(10, 3_600),
    }),
    {
      enabled: true,
      testerLinks: true,
      phoneFollow: true,
      maxSnapshotBytes: 450_000,
      maxCells: 1_000_000,
      maxSharedPatterns: 50,
      maxLinksPerPattern: 30,
      testerLinkDays: { default: 60, max: 180 },
      followIdleDays: 90,
      notesPerHourPerLink: 60,
      maxNotesPerLink: 500,
      reportsToSuspend: 3,
      keepNotesDays: 30,
      syncSeconds: 30,
    },
  ),
};
