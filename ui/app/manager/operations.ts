// The documents manager's operations: opening, creating, saving, conflicts,
// going back, renaming, choosing the charts folder, leases, sharing a chart's
// bytes, closing and quitting, with everything behind a chart tab's runtime
// and its documents (the chart document, garment pieces, time-lapse
// recorders). None of it runs before the start screen is drawn, so
// `load-operations.ts` loads this module on its own: no module of the start
// imports these values, and only their code makes a chart tab.
export { disposeRuntime } from "./attach";
export { closeOthers, closeTab, reopenClosed } from "./close";
export { resolveConflict } from "./conflict";
export { createChart, duplicate } from "./create";
export { chooseChartsFolder } from "./folder";
export { leasesWaitedFor, onLeaseFreed, onLeaseLost, retryLocks } from "./leases";
export { openPath } from "./open";
export { openBackup, openStoreNative, openWithPicker } from "./pick";
export { prepareToQuit, resumeAfterQuit } from "./quit";
export { rename } from "./rename";
export { reopenRecovered } from "./reopen-recovered";
export { revert } from "./revert";
export { saveChart, saveOutcome } from "./save";
export { saveAs, saveNow } from "./save-as";
export { chartBytes, chartFiles } from "./sharing";
export { recoverChart } from "./snapshots";
