import type { RecentEntry } from "../recents/recent-entry";
import type { RecoveryCandidate } from "./session-file";

/**
 * What the recovery dialog shows, without the view: which candidates, the
 * page of five, the links that turn pages, each item's line and thumbnail
 * fallback, and the crash report's time. The dialog component renders
 * these and calls the store and the documents manager for the buttons.
 */

export const RECOVERY_PAGE_SIZE = 5;

/** A recent chart's thumbnail stands in when it was opened at most this long after the session ended. */
export const RECENT_THUMB_GRACE_MS = 10_000;

export type RecoveryDialogMode = "crash" | "list";

export const RECOVERY_DIALOG_STRINGS_EN: Readonly<Record<string, string>> = {
  "recovery.crashTitle": "{appName} closed unexpectedly",
  // Until the start screen lists recovered work, the dialog promises only what it does: offering it again.
  "recovery.safe": "Your work is safe. Anything you don't open now waits under Recovered work on the Start screen.",
  "recovery.listTitle": "Recovered work",
  "recovery.listIntro": "Charts {appName} kept when it closed unexpectedly. Open one, or let it go.",
  "recovery.showMore": "Show {count} more",
  "recovery.showNewest": "Back to newest",
  "recovery.meta": "{craft} · {time}",
  "recovery.metaGarment": "{count, plural, one {# piece} other {# pieces}} · {time}",
  "recovery.open": "Restore",
  "recovery.discard": "Discard",
  "recovery.reopenAll": "Restore all",
  "recovery.sendReport": "Send a crash report",
  "report.crash.closedUnexpectedly": "{appName} closed unexpectedly after {time}, when it last saved your work.",
};

const same = (a: RecoveryCandidate) => (b: RecoveryCandidate) => a.sessionFile === b.sessionFile && a.docId === b.docId;

/** Crash mode: the candidates found at start-up that still wait; list mode: all that wait. The dialog closes when none is left. */
export function recoveryDialogItems(
  mode: RecoveryDialogMode,
  pending: readonly RecoveryCandidate[],
  given: readonly RecoveryCandidate[] = [],
): RecoveryCandidate[] {
  const items = mode === "crash" ? given.filter((c) => pending.some(same(c))) : [...pending];
  return items.sort((a, b) => b.lastChangeAt - a.lastChangeAt);
}

export interface RecoveryDialogPage {
  readonly items: readonly RecoveryCandidate[];
  /** The page shown, from 0, kept within the pages there are. */
  readonly page: number;
  /** "Show {count} more" while more follow, else null. */
  readonly showMore: number | null;
  /** "Back to newest" on the last of several pages. */
  readonly showNewest: boolean;
}

export function recoveryDialogPage(items: readonly RecoveryCandidate[], page: number): RecoveryDialogPage {
  const pages = Math.max(1, Math.ceil(items.length / RECOVERY_PAGE_SIZE));
  const shown = Math.min(Math.max(0, page), pages - 1);
  const start = shown * RECOVERY_PAGE_SIZE;
  const remaining = items.length - (start + RECOVERY_PAGE_SIZE);
  return {
    items: items.slice(start, start + RECOVERY_PAGE_SIZE),
    page: shown,
    showMore: remaining > 0 ? Math.min(remaining, RECOVERY_PAGE_SIZE) : null,
    showNewest: pages > 1 && shown === pages - 1,
  };
}

/** "5 min. ago", "3 hr. ago", "2 days ago": minutes under an hour, hours under 48, else days, each rounded. */
export function relativeTime(then: number, now: number, locale?: string): string {
  const format = new Intl.RelativeTimeFormat(locale, { style: "short" });
  const minutes = (then - now) / 60_000;
  if (Math.abs(minutes) < 60) return format.format(Math.round(minutes), "minute");
  const hours = minutes / 60;
  if (Math.abs(hours) < 48) return format.format(Math.round(hours), "hour");
  return format.format(Math.round(hours / 24), "day");
}

type Translate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

/** The item's second line: craft (or piece count) and how long ago it changed. */
export function recoveryMetaLine(c: RecoveryCandidate, now: number, t: Translate, locale?: string): string {
  const time = relativeTime(c.lastChangeAt, now, locale);
  if (typeof c.pieces === "number") return t("recovery.metaGarment", { count: c.pieces, time });
  return t("recovery.meta", { craft: t(`craft.${c.craft}.short`), time });
}

/** The thumbnail of the recent chart of the item's path, when it was opened no later than 10 s after the session ended. */
export function recentThumbnailFor(c: RecoveryCandidate, recents: readonly RecentEntry[]): string | null {
  if (c.path === null || c.path === undefined) return null;
  const recent = recents.find((r) => r.path === c.path);
  return recent?.thumb !== undefined && recent.openedAt <= c.endedAt + RECENT_THUMB_GRACE_MS ? recent.thumb : null;
}

/** The crash report's time: the newest change of the items, local hours and minutes. */
export function crashReportTime(items: readonly RecoveryCandidate[]): string {
  const newest = new Date(Math.max(...items.map((c) => c.lastChangeAt)));
  return `${String(newest.getHours()).padStart(2, "0")}:${String(newest.getMinutes()).padStart(2, "0")}`;
}
