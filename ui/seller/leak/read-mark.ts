// Reads a PDF file back for the three places of a buyer mark and combines
// what each place says into one verdict. Works on the bytes alone: nothing
// is rendered, and a damaged place only adds no finding.
import type { BuyerMarkChannel } from "../../print";
import { decodeBuyerMarkPayload, type DecodedBuyerMark } from "../buyer-mark/index";
import { decodeGridMark, groupPageGrid, readPageLines, type GridMarkResult, type PageGrid } from "../grid-mark/index";
import { byteText, decodePdfString, makeInflater, scanPdf, type Inflater } from "./pdf-streams";

/** The mark's words as a place gives them. */
export type FoundMark = Omit<DecodedBuyerMark, "carriers">;

/** One place where a mark was found. */
export interface BuyerMarkFinding {
  readonly carrier: BuyerMarkChannel;
  /** Null for "grid", which holds only the copy id. */
  readonly mark: FoundMark | null;
  readonly copyId: string;
  /** The channels the payload says the copy was given; absent for "grid". */
  readonly placed?: readonly BuyerMarkChannel[];
}

export type BuyerMarkStatus = "notPdf" | "encrypted" | "unreadable" | "notFound" | "found" | "conflicting";

export interface BuyerMarkReading {
  readonly status: BuyerMarkStatus;
  readonly mark: FoundMark | null;
  readonly copyId: string | null;
  /** In the order metadata, text, grid. */
  readonly findings: readonly BuyerMarkFinding[];
  readonly placedCount: number;
  readonly grid: GridMarkResult | null;
}

const failed = (status: BuyerMarkStatus): BuyerMarkReading => ({
  status,
  mark: null,
  copyId: null,
  findings: [],
  placedCount: 3,
  grid: null,
});

const markOf = ({ carriers: _, ...mark }: DecodedBuyerMark): FoundMark => mark;

/** One verdict from the places: the copy id most of them name, and whether they disagree. */
export function combineBuyerMarkFindings(
  findings: readonly BuyerMarkFinding[],
  grid: GridMarkResult | null = null,
): BuyerMarkReading {
  const placedCount = findings.find((f) => f.placed)?.placed?.length ?? 3;
  if (findings.length === 0) return { ...failed("notFound"), placedCount, grid };
  const counts = new Map<string, number>();
  for (const f of findings) counts.set(f.copyId, (counts.get(f.copyId) ?? 0) + 1);
  let copyId = findings[0].copyId;
  for (const [id, count] of counts) if (count > (counts.get(copyId) ?? 0)) copyId = id;
  const marked = findings.filter((f) => f.mark);
  const mark = (marked.find((f) => f.copyId === copyId) ?? marked[0])?.mark ?? null;
  const disagree = marked.some(
    (f) =>
      f.mark!.name !== marked[0].mark!.name || f.mark!.order !== marked[0].mark!.order || f.copyId !== marked[0].copyId,
  );
  const status = counts.size > 1 || disagree ? "conflicting" : "found";
  return { status, mark, copyId, findings, placedCount, grid };
}

const ENCRYPT = /\/Encrypt\s*(?:\d+\s+\d+\s+R|<<)/;
const PAGE = /\/Type\s*\/Page(?![A-Za-z0-9])/;
const XMP_MARK = /<vqb:mark>([A-Za-z0-9_-]+)<\/vqb:mark>/;
const INFO_MARK = /\/MarrowlaceBuyerMark\s*(\((?:\\[\s\S]|[^\\)])*\)|<[^>]*>)/;
const TEXT_MARK = /Marrowlace\s?buyer\s?mark:\s?([A-Za-z0-9_-]{16,})/g;
const SKIPPED_FOR_GRID =
  /\/Type\s*\/(?:Metadata|ObjStm)\b|\/Subtype\s*\/(?:Type1C|CIDFontType0C|OpenType)\b|\/Length1\b/;

/** The stream's filter decides how it is read: inflated, taken as it is, or skipped. */
function filterOf(dict: string): "flate" | "none" | "skip" {
  const filter = /\/Filter\s*(\[[^\]]*\]|\/[A-Za-z0-9]+)/.exec(dict);
  if (!filter) return "none";
  const names = filter[1].match(/\/[A-Za-z0-9]+/g) ?? [];
  if (names[0] !== "/FlateDecode") return "skip";
  return names.length > 1 ? "skip" : "flate";
}

function metadataFinding(texts: readonly string[]): BuyerMarkFinding | undefined {
  const found = (decoded: DecodedBuyerMark | undefined): BuyerMarkFinding | undefined =>
    decoded && { carrier: "metadata", mark: markOf(decoded), copyId: decoded.copyId, placed: decoded.carriers };
  for (const text of texts) {
    if (!text.includes("<x:xmpmeta")) continue;
    const match = XMP_MARK.exec(text);
    const finding = match && found(decodeBuyerMarkPayload(match[1]));
    if (finding) return finding;
  }
  for (const text of texts) {
    const match = INFO_MARK.exec(text);
    const finding = match && found(decodeBuyerMarkPayload(decodePdfString(match[1])));
    if (finding) return finding;
  }
  return undefined;
}

function textFinding(texts: readonly string[]): BuyerMarkFinding | undefined {
  const counts = new Map<string, number>();
  for (const text of texts)
    for (const match of text.matchAll(TEXT_MARK)) counts.set(match[1], (counts.get(match[1]) ?? 0) + 1);
  let best: { decoded: DecodedBuyerMark; count: number } | undefined;
  for (const [token, count] of counts) {
    if (best && count <= best.count) continue;
    const decoded = decodeBuyerMarkPayload(token);
    if (decoded) best = { decoded, count };
  }
  return (
    best && { carrier: "text", mark: markOf(best.decoded), copyId: best.decoded.copyId, placed: best.decoded.carriers }
  );
}

/** Reads the buyer mark's places from a PDF file's bytes. */
export async function readBuyerMark(
  bytes: unknown,
  inflate: Inflater | undefined = makeInflater(),
): Promise<BuyerMarkReading> {
  if (!(bytes instanceof Uint8Array) || bytes.length < 16) return failed("notPdf");
  if (!byteText(bytes.subarray(0, 1024)).includes("%PDF-")) return failed("notPdf");
  const { text, streams } = scanPdf(bytes);
  if (ENCRYPT.test(text)) return failed("encrypted");
  if (streams.length === 0 && !PAGE.test(text)) return failed("unreadable");

  const decoded: string[] = [];
  const grids: PageGrid[] = [];
  for (const stream of streams) {
    const filter = filterOf(stream.dict);
    if (filter === "skip" || (filter === "flate" && !inflate)) continue;
    const data = filter === "flate" ? await inflate!(stream.data) : stream.data;
    if (!data || data.length === 0) continue;
    if (/\/Subtype\s*\/Image\b|\/Type\s*\/XRef\b/.test(stream.dict)) continue;
    const streamText = byteText(data);
    decoded.push(streamText);
    if (SKIPPED_FOR_GRID.test(stream.dict) || streamText.includes("<x:xmpmeta")) continue;
    const grid = groupPageGrid(readPageLines(data));
    if (grid) grids.push(grid);
  }

  const findings: BuyerMarkFinding[] = [];
  const metadata = metadataFinding([text, ...decoded]);
  if (metadata) findings.push(metadata);
  const hidden = textFinding([...decoded, text]);
  if (hidden) findings.push(hidden);
  const grid = grids.length > 0 ? decodeGridMark(grids) : undefined;
  if (grid) findings.push({ carrier: "grid", mark: null, copyId: grid.copyId });
  return combineBuyerMarkFindings(findings, grid ?? null);
}
