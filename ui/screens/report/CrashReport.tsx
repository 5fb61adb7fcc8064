import { useEffect, useState } from "react";
import type { CrashReportProps } from "../../shell/crash";
import { buildCrashNote } from "../../shell/support";
import { ReportDialog } from "./ReportDialog";

/** The crash screen's report: the dialog over the note of the crash, once the version is known. */
export function CrashReport({ error, componentStack, at, appVersion, scrub, onClose }: CrashReportProps) {
  const [note, setNote] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    void appVersion()
      .catch(() => null)
      .then((version) => current && setNote(buildCrashNote(error, componentStack, version, at, scrub)));
    return () => {
      current = false;
    };
  }, [error, componentStack, at, appVersion, scrub]);
  return note === null ? null : <ReportDialog params={{ prefill: "", crash: note, type: "bug" }} onClose={onClose} />;
}
