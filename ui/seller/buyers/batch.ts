// The buyer copies batch: one marked PDF per buyer, written into a folder
// the seller picks, never over a file already there, each copy entered in
// the copies log as soon as it is on disk.
import type { FilesGroup, StorageGroup } from "../../base/services/types";
import { makeCopyId } from "../buyer-mark/copy-id";
import type { BuyerMark, BuyerMarkPlacement } from "../../print";
import { buyerCopyBaseName, buyerCopyFileName, numberedPdfName } from "./file-names";
import type { Buyer } from "./lists";
import { openBuyerCopyLog } from "./log";

export interface BuyerCopiesBatch {
  readonly buyers: readonly Buyer[];
  readonly placement: BuyerMarkPlacement;
  /** The chart's pattern id, or the title without one: what copy ids are made from. */
  readonly patternKey: string;
  readonly title: string;
  /** The title of a file name when `title` leaves nothing safe. */
  readonly fallbackTitle: string;
  /** The local date the batch started, "YYYY-MM-DD". */
  readonly madeOn: string;
  /** The bytes of one copy's PDF, its pages carrying the mark. */
  readonly makePdf: (mark: BuyerMark) => Promise<Uint8Array>;
  readonly files: Pick<
    FilesGroup,
    "pickExportFolder" | "existingInExportFolder" | "writeExportInFolder" | "releaseExportFolder"
  >;
  readonly storage: Pick<StorageGroup, "readText" | "writeText" | "remove" | "keepAside">;
  readonly folderTitle: string;
  readonly defaultFolder?: string;
  readonly onProgress?: (done: number, total: number) => void;
  /** Asked before each copy and once its bytes are made: true stops the batch there. */
  readonly cancelled?: () => boolean;
}

export interface BuyerCopiesResult {
  readonly folder: string;
  readonly made: number;
  readonly total: number;
  readonly stopped: boolean;
  readonly files: readonly string[];
}

const nextFrame = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));

/**
 * Every buyer's file name, none of them a file already in the folder nor
 * another buyer's. The folder is asked once about every name the plan could
 * choose; a failed question counts as an empty folder, and the writes still
 * never replace a file.
 */
async function planFileNames(batch: BuyerCopiesBatch, folder: string): Promise<string[]> {
  const candidates = new Set<string>();
  for (const buyer of batch.buyers) {
    const base = buyerCopyBaseName(batch.title, buyer, batch.fallbackTitle);
    for (let n = 1; n <= batch.buyers.length + 9; n++) candidates.add(numberedPdfName(base, n));
  }
  const existing = await batch.files.existingInExportFolder(folder, [...candidates]).catch(() => [] as string[]);
  const taken = new Set(existing.map((name) => name.toLowerCase()));
  return batch.buyers.map((buyer) => buyerCopyFileName(batch.title, buyer, taken, batch.fallbackTitle));
}

/**
 * Runs the batch; null when the folder choice was cancelled. A failing
 * build or write ends the batch with its error, the copies made before it
 * staying on disk and in the log; the folder grant is released whatever
 * happens.
 */
export async function makeBuyerCopies(batch: BuyerCopiesBatch): Promise<BuyerCopiesResult | null> {
  const { buyers, files } = batch;
  const folder = await files.pickExportFolder({
    title: batch.folderTitle,
    kind: "buyerCopies",
    maxWrites: buyers.length,
    ...(batch.defaultFolder ? { defaultFolder: batch.defaultFolder } : {}),
  });
  if (!folder) return null;
  const written: string[] = [];
  let stopped = false;
  try {
    const names = await planFileNames(batch, folder);
    const log = await openBuyerCopyLog(batch.storage);
    const knownIds = new Set(log.earlier.map((entry) => entry.copyId));
    for (let i = 0; i < buyers.length; i++) {
      if (batch.cancelled?.()) {
        stopped = true;
        break;
      }
      const { name, order } = buyers[i];
      const key = { patternKey: batch.patternKey, name, order, madeOn: batch.madeOn };
      let attempt = 0;
      let copyId = makeCopyId(key);
      while (knownIds.has(copyId)) copyId = makeCopyId(key, ++attempt);
      knownIds.add(copyId);
      const mark: BuyerMark = {
        name,
        order,
        copyId,
        madeOn: batch.madeOn,
        title: batch.title,
        placement: batch.placement,
      };
      const bytes = await batch.makePdf(mark);
      if (batch.cancelled?.()) {
        stopped = true;
        break;
      }
      await files.writeExportInFolder(folder, names[i], bytes, { replace: false });
      written.push(names[i]);
      await log.append({
        copyId,
        patternId: batch.patternKey,
        title: batch.title,
        name,
        order,
        madeOn: batch.madeOn,
        file: names[i],
      });
      batch.onProgress?.(written.length, buyers.length);
      await nextFrame();
    }
  } finally {
    await files.releaseExportFolder().catch(() => undefined);
  }
  return { folder, made: written.length, total: buyers.length, stopped, files: written };
}
