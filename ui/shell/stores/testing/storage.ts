import { createBrowserPreviewServices } from "../../services/preview";
import { fakePage } from "../../services/testing/preview-page";
import type { StorageGroup, StorageScope } from "../../../base/services/types";

export interface WriteRecord {
  readonly scope: StorageScope;
  readonly name: string;
  readonly text: string;
}

/**
 * The browser preview's storage, in memory, with the faults a store must
 * survive: reads, writes and exclusive creations that fail, and writes held
 * open until released.
 */
export function faultyStorage(now: () => number = () => 0) {
  const base = createBrowserPreviewServices({
    search: "",
    userAgent: "",
    localStorage: null,
    page: fakePage().page,
    now,
  }).storage;
  const writes: WriteRecord[] = [];
  let failing = 0;
  let failingReads = 0;
  let failingCreates = 0;
  let held: Promise<void> | null = null;
  let overlapping = 0;
  let mostAtOnce = 0;

  const storage: StorageGroup = {
    ...base,
    async readText(scope, name) {
      if (failingReads > 0) {
        failingReads--;
        throw new Error(
          `os error 5: access denied reading ${name}: ${"the file is locked by another program; ".repeat(4)}`,
        );
      }
      return base.readText(scope, name);
    },
    async createExclusive(scope, name, text) {
      if (failingCreates > 0) {
        failingCreates--;
        throw new Error("os error 112: disk full");
      }
      return base.createExclusive(scope, name, text);
    },
    async writeText(scope, name, text) {
      writes.push({ scope, name, text });
      overlapping++;
      mostAtOnce = Math.max(mostAtOnce, overlapping);
      try {
        if (held) await held;
        if (failing > 0) {
          failing--;
          throw new Error("os error 112: disk full");
        }
        await base.writeText(scope, name, text);
      } finally {
        overlapping--;
      }
    },
  };

  return {
    storage,
    /** The storage underneath, to arrange files and read them back. */
    base,
    writes,
    /** The next `count` writes fail. */
    failWrites(count = Infinity) {
      failing = count;
    },
    /** The next `count` text reads fail, with a message longer than a log field keeps. */
    failReads(count = Infinity) {
      failingReads = count;
    },
    /** The next `count` exclusive creations (backup copies) fail. */
    failCreates(count = Infinity) {
      failingCreates = count;
    },
    /** Holds every write until the answer is called. */
    hold(): () => void {
      let release = () => {};
      held = new Promise((settle) => (release = settle));
      return () => {
        held = null;
        release();
      };
    },
    /** The most writes that were in progress at the same moment. */
    mostAtOnce: () => mostAtOnce,
  };
}
