// What a chart editor sees of its chart's sharing: the tester notes of a
// running test and the progress of a phone follow, as one snapshot that
// stays the same object while nothing it reads has changed, and the
// operations the tester notes panel and the instruction panel call.
import type { Pattern } from "../../document";
import { shareIdFor, type TesterNote } from "../../sharing";
import { chartSubject, goTo, type ProgressRecord, type ProgressStore } from "../progress";
import type { ShareManager } from "./manager";
import { shareProblemTextKey } from "./problem-text";
import { testUpdateSnapshot } from "./snapshots";

/** A tester's note as the editor shows it. Its texts come from strangers: they are shown as plain text only. */
export interface TesterNoteView {
  readonly id: string;
  readonly rowIndex: number | null;
  readonly rowN: number | null;
  /** [chart row, chart column]. */
  readonly cell: readonly [number, number] | null;
  readonly kind: TesterNote["kind"];
  readonly body: string;
  /** The link's label, else the tester's name, else empty. */
  readonly who: string;
  readonly at: string;
  readonly status: TesterNote["status"];
  readonly replies: TesterNote["replies"];
  readonly rowChanged: boolean;
  readonly isNew: boolean;
}

export interface EditorShareTest {
  readonly title: string;
  /** Links not revoked. */
  readonly testers: number;
  readonly newCount: number;
  /** The first notes fetch is running. */
  readonly checking: boolean;
  /** In the stored order (oldest first). */
  readonly notes: readonly TesterNoteView[];
}

export interface EditorShareFollow {
  readonly current: number | null;
  readonly done: ReadonlySet<number>;
  /** The share manager's change counter: a new value may bring progress from the phone. */
  readonly rev: number;
}

export interface EditorShareSnapshot {
  readonly enabled: boolean;
  readonly test: EditorShareTest | null;
  readonly follow: EditorShareFollow | null;
}

/** The snapshot of a chart that does not take part in sharing (or of a tab that is gone). */
export const DISABLED_EDITOR_SHARE: EditorShareSnapshot = Object.freeze({ enabled: false, test: null, follow: null });

/** The `share` member of the editor's properties, one per chart tab. */
export interface EditorShareHost {
  subscribe(listener: () => void): () => void;
  getSnapshot(): EditorShareSnapshot;
  reply(noteId: string, body: string): Promise<boolean>;
  setResolved(noteId: string, resolved: boolean): Promise<boolean>;
  markSeen(): void;
  /** Sends the chart as it is now to the testers; tells the outcome as a toast. */
  sendUpdate(): Promise<void>;
  manageTesters(): void;
  followOnPhone(): void;
  setCurrentRow(index: number | null): void;
}

/** The chart tab as the host reads it. */
export interface ShareHostTab {
  readonly id: string;
  readonly name: string;
  readonly path: string | null;
  readonly doc?: { readonly pattern: Pattern } | null;
}

type Subscribe = (listener: () => void) => () => void;

export interface EditorShareHostDeps {
  readonly manager: Pick<
    ShareManager,
    | "subscribe"
    | "getVersion"
    | "enabled"
    | "test"
    | "follow"
    | "isChecking"
    | "newCount"
    | "rowChanged"
    | "reply"
    | "setResolved"
    | "markSeen"
    | "sendUpdate"
  >;
  readonly progress: Pick<ProgressStore, "get" | "set" | "subscribe">;
  /** The chart tab, or null once it is gone. */
  readonly tab: () => ShareHostTab | null;
  /** The remote settings and the account: their changes may switch sharing on or off. */
  readonly watch: readonly Subscribe[];
  readonly runCommand: (id: string) => void;
  readonly toast: (message: string, kind?: "success") => void;
  readonly t: (key: string, values?: Readonly<Record<string, string | number>>) => string;
  /** The user's `instructionFormat` setting. */
  readonly format: () => unknown;
  /** The service's host name, which the offline text names. */
  readonly serviceHost: string;
  readonly now?: () => number;
}

/** For every open note pinned to a row, the number of such notes on that row. */
export function openNotesByRow(snapshot: EditorShareSnapshot): ReadonlyMap<number, number> {
  const counts = new Map<number, number>();
  for (const note of snapshot.test?.notes ?? []) {
    if (note.status !== "open" || note.rowIndex === null) continue;
    counts.set(note.rowIndex, (counts.get(note.rowIndex) ?? 0) + 1);
  }
  return counts;
}

function noteView(note: TesterNote, rowChanged: boolean, seen: ReadonlySet<string>): TesterNoteView {
  return {
    id: note.id,
    rowIndex: note.rowIndex,
    rowN: note.rowN,
    cell: note.cell,
    kind: note.kind,
    body: note.body,
    who: note.linkLabel || note.testerName || "",
    at: note.createdAt,
    status: note.status,
    replies: note.replies,
    rowChanged,
    isNew: !seen.has(note.id),
  };
}

/** Makes the share host of one chart tab. */
export function createEditorShareHost(deps: EditorShareHostDeps): EditorShareHost {
  const { manager, progress } = deps;
  const now = deps.now ?? Date.now;
  let kept: { readonly key: string; readonly snapshot: EditorShareSnapshot } | null = null;

  /** The tab with its share id, while sharing is on and the chart has one. */
  const shared = () => {
    const tab = deps.tab();
    const pattern = tab?.doc?.pattern;
    const id = pattern ? shareIdFor(pattern.id) : null;
    if (!tab || !pattern || id === null || !manager.enabled()) return null;
    return { tab, pattern, id };
  };
  const progressKey = (tab: ShareHostTab) => chartSubject({ id: tab.id, path: tab.path });

  const build = (id: string, record: ProgressRecord | null): EditorShareSnapshot => {
    const test = manager.test(id);
    const follow = manager.follow(id);
    const seen = new Set(test?.seen ?? []);
    return {
      enabled: true,
      test: test
        ? {
            title: test.title,
            testers: test.links.filter((link) => link.revokedAt === null).length,
            newCount: manager.newCount(id),
            checking: manager.isChecking(id),
            notes: test.notes.map((note) => noteView(note, manager.rowChanged(id, note), seen)),
          }
        : null,
      follow: follow
        ? { current: record?.current ?? null, done: new Set(record?.done ?? []), rev: manager.getVersion() }
        : null,
    };
  };

  return {
    subscribe(listener) {
      const stops = [
        manager.subscribe(listener),
        progress.subscribe(listener),
        ...deps.watch.map((watch) => watch(listener)),
      ];
      return () => stops.forEach((stop) => stop());
    },

    getSnapshot() {
      const on = shared();
      if (!on) {
        kept = null;
        return DISABLED_EDITOR_SHARE;
      }
      const record = progress.get(progressKey(on.tab));
      const key = [
        manager.getVersion(),
        on.id,
        record?.updatedAt ?? "",
        record?.current ?? "",
        record?.done.length ?? "",
      ].join("|");
      if (kept?.key !== key) kept = { key, snapshot: build(on.id, record) };
      return kept.snapshot;
    },

    async reply(noteId, body) {
      const on = shared();
      return on !== null && (await manager.reply(on.id, noteId, body)).ok;
    },

    async setResolved(noteId, resolved) {
      const on = shared();
      return on !== null && (await manager.setResolved(on.id, noteId, resolved)).ok;
    },

    markSeen() {
      const on = shared();
      if (on) manager.markSeen(on.id);
    },

    async sendUpdate() {
      const on = shared();
      const test = on && manager.test(on.id);
      if (!on || !test) return;
      let problem: string;
      try {
        const result = await manager.sendUpdate(on.id, await testUpdateSnapshot(on.pattern, test, deps.format()));
        if (result.ok) {
          deps.toast(deps.t("share.send.updated"), "success");
          return;
        }
        problem = shareProblemTextKey(result.problem);
      } catch {
        // The chart cannot be put into a snapshot (too large, a colour missing from the palette).
        problem = shareProblemTextKey("server");
      }
      deps.toast(deps.t(problem, { host: deps.serviceHost }));
    },

    manageTesters: () => deps.runCommand("share.sendToTesters"),
    followOnPhone: () => deps.runCommand("share.followOnPhone"),

    setCurrentRow(index) {
      const on = shared();
      if (!on || index === null || !manager.follow(on.id)) return;
      const key = progressKey(on.tab);
      const record = progress.get(key);
      if (!record || record.current === index) return;
      const moved = goTo(record, index, now());
      if (moved !== record) progress.set(key, moved, on.tab.name);
    },
  };
}
