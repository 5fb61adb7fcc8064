// What a report can carry besides its text: the active chart (both forms,
// fetched again each time its switch is turned on) and the window's picture
// (taken again each time its switch is turned on), with the picture's viewer.
import { useEffect, useState } from "react";
import { useCore } from "../../shell/core";
import { captureWindowScreenshot, SCREENSHOT_CAP, type ReportChart, type WindowScreenshot } from "../../shell/support";
import type { ReportForm } from "./use-report-form";

export interface ChartCandidate {
  readonly id: string;
  readonly fileName: string;
  readonly hasPhotos: boolean;
}

export interface ReportAttachments {
  /** The active chart tab with a document, and whether it holds pictures (asked once). */
  readonly candidate: ChartCandidate | null;
  readonly chart: ReportChart | null;
  readonly shot: WindowScreenshot | null;
  readonly shotStatus: "idle" | "taking" | "failed";
  /** Turns the picture's switch on or off. */
  readonly onScreenshot: (on: boolean) => void;
  readonly viewer: boolean;
  readonly setViewer: (open: boolean) => void;
}

export function useReportAttachments(form: ReportForm, isCrash: boolean): ReportAttachments {
  const { documents, services } = useCore();
  const { includeChart, includeScreenshot, setIncludeScreenshot, type } = form;
  const attachable = isCrash || type === "bug";
  const [candidate] = useState(() => {
    const tab = documents.activeChart;
    return tab?.doc ? { id: tab.id, fileName: tab.fileName, hasPhotos: documents.hasPhotos(tab.id) } : null;
  });
  const [chart, setChart] = useState<ReportChart | null>(null);
  const [shot, setShot] = useState<WindowScreenshot | null>(null);
  const [shotStatus, setShotStatus] = useState<ReportAttachments["shotStatus"]>("idle");
  const [viewer, setViewer] = useState(false);

  useEffect(() => {
    setChart(null);
    if (!includeChart || !candidate || !attachable) return;
    let current = true;
    void Promise.all([documents.chartBytes(candidate.id, true), documents.chartBytes(candidate.id, false)])
      .then(([bytes, bytesWithoutPhotos]) => {
        if (current && bytes && bytesWithoutPhotos) {
          setChart({ fileName: candidate.fileName, bytes, bytesWithoutPhotos, hasPhotos: candidate.hasPhotos });
        }
      })
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [includeChart, candidate, attachable, documents]);

  const wantsShot = includeScreenshot && !isCrash && type === "bug";
  useEffect(() => {
    setShot(null);
    if (!wantsShot) {
      setShotStatus((now) => (now === "taking" ? "idle" : now));
      return;
    }
    let current = true;
    setShotStatus("taking");
    void captureWindowScreenshot(document, SCREENSHOT_CAP, { snapshot: services.shell.snapshotWindow }).then(
      (picture) => {
        if (!current) return;
        if (picture) {
          setShot(picture);
          setShotStatus("idle");
        } else {
          setShotStatus("failed");
          setIncludeScreenshot(false);
        }
      },
    );
    return () => {
      current = false;
    };
  }, [wantsShot, services.shell.snapshotWindow, setIncludeScreenshot]);

  return {
    candidate,
    chart,
    shot,
    shotStatus,
    onScreenshot: (on) => {
      if (on) setShotStatus("idle");
      setIncludeScreenshot(on);
    },
    viewer,
    setViewer,
  };
}
