import { ShareFollowSync, ShareTabSync } from "../../app/sharing";
import { chartSubject } from "../../app/progress";
import type { AppCore } from "../../shell/core";
import { loadShareSnapshot, shareIdFor, type ShareSnapshot } from "../../sharing";
import { shareManagerFor } from "./manager";

type Tab = NonNullable<AppCore["documents"]["activeChart"]>;
type SnapshotFor = Awaited<ReturnType<typeof loadShareSnapshot>>;

/** The active tab's chart as the phone sees it: titled as its test when it has one, else by the tab's name. */
function followSnapshot(core: AppCore, shareSnapshotFor: SnapshotFor, tabId: string, id: string): ShareSnapshot | null {
  const tab = core.documents.chart(tabId);
  if (!tab?.doc) return null;
  try {
    const title = shareManagerFor(core).test(id)?.title ?? tab.name;
    return shareSnapshotFor(tab.doc.pattern, { title, format: core.settings.get().instructionFormat });
  } catch {
    // A chart the snapshot builder refuses skips this round.
    return null;
  }
}

/**
 * Keeps the active tab's shared chart in step in the background: the notes
 * of its test while tester links are on, and its phone follow while phone
 * follow is on; answers the function that stops both. The follow starts
 * once the snapshot builder has loaded, the first time one is wanted.
 */
export function startShareTabSync(core: AppCore): () => void {
  const manager = shareManagerFor(core);
  const notes = new ShareTabSync(manager);
  const toast = (key: string, n: number) => core.overlays.showToast({ message: core.t(key, { n }), kind: "info" });
  const follow = new ShareFollowSync(manager, core.progress, {
    markedDone: (n) => toast("share.phone.markedDone", n),
    changed: (n) => toast("share.phone.changed", n),
  });
  let snapshotFor: SnapshotFor | null = null;
  let loading = false;
  let stopped = false;
  const loadBuilder = () => {
    loading = true;
    loadShareSnapshot().then(
      (loaded) => {
        snapshotFor = loaded;
        if (!stopped) update();
      },
      // Asked again at the next change.
      () => (loading = false),
    );
  };
  const followTarget = (tab: Tab, id: string, seconds: number, shareSnapshotFor: SnapshotFor) => {
    const doc = tab.doc!;
    return {
      id,
      seconds,
      progressKey: chartSubject(tab),
      name: tab.name,
      document: doc,
      snapshot: () => followSnapshot(core, shareSnapshotFor, tab.id, id),
    };
  };
  const update = () => {
    const share = core.remoteConfig.config.flags.share;
    const tab = core.documents.activeChart;
    const id = tab?.doc ? shareIdFor(tab.doc.pattern.id) : null;
    const on = tab !== undefined && id !== null && manager.enabled();
    notes.set(on && share.testerLinks && manager.test(id) !== null ? { id, seconds: share.syncSeconds } : null);
    const following = on && share.phoneFollow && manager.follow(id) !== null;
    if (following && !snapshotFor && !loading) loadBuilder();
    follow.set(following && snapshotFor ? followTarget(tab, id, share.syncSeconds, snapshotFor) : null);
  };
  const stops = [
    core.documents.subscribe(update),
    core.remoteConfig.subscribe(update),
    core.account.subscribe(update),
    manager.subscribe(update),
  ];
  update();
  return () => {
    stopped = true;
    stops.forEach((stop) => stop());
    notes.stop();
    follow.stop();
  };
}
