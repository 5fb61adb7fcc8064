// Sending a report: the environment read once, the report built from the
// form and its attachments, the senders (the support service, a file, the
// clipboard), the outbox for a report sent once the computer is online, and
// what the dialog shows after each.
import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { useCore, type AppCore } from "../../shell/core";
import { folderOfPath } from "../../shell/banners";
import {
  buildSupportReport,
  clipboardSender,
  fileSender,
  httpsSender,
  reportLimits,
  SCREENSHOT_NAME,
  screenshotCap,
  type ReportEnvironment,
  type ReportLimits,
  type ReportSender,
  type SavePurpose,
  type SendResult,
  type SupportReport,
} from "../../shell/support";
import { retentionDays, type ProblemState, type ReportParams } from "./model";
import type { ReportAttachments } from "./use-report-attachments";
import type { ReportForm } from "./use-report-form";

const CHART_EXTENSION = "marrowlace";
const LOG_LINES = 200;

/** The window's version, system and language, read once when the dialog opens. */
async function readEnvironment(core: AppCore): Promise<ReportEnvironment> {
  const { services } = core;
  const [appVersion, details] = await Promise.all([
    services.appVersion().catch(() => ""),
    services.osDetails?.().catch(() => null) ?? Promise.resolve(null),
  ]);
  return {
    appVersion,
    os: services.platform.os,
    osVersion: details?.version ?? null,
    arch: details?.arch ?? null,
    uiLanguage: "en",
    runtime: services.platform.runtime,
  };
}

/**
 * The file sender over the host's save dialogs: the text and the picture as
 * exports, the chart as a chart. The dialogs after the first open in the
 * folder the report went to, so its files stay together.
 */
function savingSender(core: AppCore): ReportSender {
  const { files } = core.services;
  const title = core.t("report.saveToFile");
  const exports = new Set<string>();
  let folder: string | undefined;
  const pick = async (suggestedName: string, purpose: SavePurpose) => {
    const near = folder === undefined ? {} : { defaultFolder: folder };
    if (purpose === "attachment") {
      return files.pickSaveLocation({
        title,
        suggestedName,
        filters: [{ name: core.t("shell.fileFilter.charts"), extensions: [CHART_EXTENSION] }],
        ...near,
      });
    }
    const text = purpose === "report";
    const path = await files.pickExportLocation({
      kind: text ? "txt" : "png",
      title,
      suggestedName,
      filterName: core.t(text ? "shell.fileFilter.text" : "shell.fileFilter.png"),
      ...near,
    });
    if (path !== null) {
      exports.add(path);
      if (text) folder = folderOfPath(path) ?? undefined;
    }
    return path;
  };
  const write = (path: string, bytes: Uint8Array) =>
    exports.delete(path) ? files.writeExport(path, bytes) : files.write(path, bytes);
  return fileSender(pick, write);
}

export type Done =
  | { readonly via: "https"; readonly ticket?: string; readonly withEmail: boolean }
  | { readonly via: "file" | "clipboard"; readonly attach: readonly string[] };

export interface ReportSending {
  readonly report: SupportReport | null;
  readonly logLines: number;
  readonly limits: ReportLimits | undefined;
  /** The support service takes reports. */
  readonly online: boolean;
  /** The largest window picture a report carries. */
  readonly cap: number;
  /** Reports waiting in the outbox. */
  readonly waiting: number;
  /** How long the service keeps a report. */
  readonly days: number;
  readonly done: Done | null;
  readonly queuedId: string | null;
  readonly clearQueued: () => void;
  readonly sending: boolean;
  readonly problem: ProblemState;
  readonly formError: boolean;
  readonly sendToFile: () => void;
  readonly sendByEmail: () => void;
  readonly sendToService: () => void;
  readonly queue: () => void;
  readonly cancelQueued: (id: string) => Promise<void>;
  readonly cancelWaiting: () => void;
  /** False once the dialog has closed. */
  readonly open: { readonly current: boolean };
}

export function useReportSending(
  params: ReportParams,
  form: ReportForm,
  attachments: ReportAttachments,
  onClose: () => void,
): ReportSending {
  const core = useCore();
  const { t, services, log, remoteConfig, supportOutbox, overlays } = core;
  const crash = params.crash;
  const isCrash = crash !== null;
  const { type, title, description, email, includeError, includeLog, includeChart, includePhotos, includeScreenshot } =
    form;
  const [environment, setEnvironment] = useState<ReportEnvironment | null>(null);
  const [done, setDone] = useState<Done | null>(null);
  const [queuedId, setQueuedId] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const [problem, setProblem] = useState<ProblemState>(() => (navigator.onLine === false ? "offline" : null));
  const [offForGood, setOffForGood] = useState(false);
  const [formError, setFormError] = useState(false);
  const [logLines] = useState(() => core.log.recent(LOG_LINES));
  const open = useRef(true);
  useEffect(
    () => () => {
      open.current = false;
    },
    [],
  );

  const config = useSyncExternalStore(remoteConfig.subscribe, () => remoteConfig.getSnapshot()).config;
  const waiting = useSyncExternalStore(
    (listener) => supportOutbox.subscribe(listener),
    () => supportOutbox.list().length,
  );
  const limits = offForGood || !services.api.available ? undefined : reportLimits(config);
  const attachable = isCrash || type === "bug";

  useEffect(() => {
    void readEnvironment(core).then((read) => open.current && setEnvironment(read));
  }, [core]);

  useEffect(() => {
    const offline = () => setProblem((now) => now ?? "offline");
    const back = () => setProblem((now) => (now === "offline" ? null : now));
    window.addEventListener("offline", offline);
    window.addEventListener("online", back);
    return () => {
      window.removeEventListener("offline", offline);
      window.removeEventListener("online", back);
    };
  }, []);

  const report: SupportReport | null = useMemo(
    () =>
      environment &&
      buildSupportReport(
        {
          kind: isCrash ? "crash" : "problem",
          type,
          title,
          description,
          email,
          error: crash,
          includeError,
          includeLog,
          includeChart,
          includePhotos,
          includeScreenshot,
        },
        environment,
        logLines,
        includeChart ? attachments.chart : null,
        core.scrub,
        Date.now(),
        limits,
        attachments.shot,
      ),
    [
      environment,
      isCrash,
      type,
      title,
      description,
      email,
      crash,
      includeError,
      includeLog,
      includeChart,
      includePhotos,
      includeScreenshot,
      logLines,
      attachments.chart,
      core.scrub,
      limits,
      attachments.shot,
    ],
  );

  const run = async (sender: ReportSender) => {
    if (!report || !form.checked()) return;
    const viaService = sender.id === "https";
    setFormError(false);
    if (viaService) {
      setSending(true);
      setProblem(null);
    }
    const result: SendResult = await sender.send(report);
    log.info("report.prepared", {
      via: sender.id,
      kind: report.kind,
      type: report.type,
      ok: String(result.ok),
      log: String(attachable && includeLog),
      chart: String(attachable && includeChart),
      screenshot: String(report.screenshotBytes > 0),
    });
    if (!open.current) return;
    if (viaService) setSending(false);
    if (result.ok) {
      if (viaService) setDone({ via: "https", ticket: result.ticket, withEmail: email.trim() !== "" });
      else {
        const attach = [
          ...(includeChart && attachments.candidate ? [attachments.candidate.fileName] : []),
          ...(sender.id === "clipboard" && report.screenshotBytes > 0 ? [SCREENSHOT_NAME] : []),
        ];
        setDone({ via: sender.id, attach });
      }
      return;
    }
    if (result.reason === "cancelled") return;
    if (result.reason === "badEmail") {
      form.setMarks(() => ({ email: t("report.email.invalid") }));
      return;
    }
    if (!viaService) {
      setFormError(true);
      return;
    }
    setProblem(result.reason);
    if (result.reason === "off") setOffForGood(true);
  };

  const queue = async () => {
    if (!report?.request || !form.checked()) return;
    let id: string;
    try {
      id = await supportOutbox.enqueue(report.request);
    } catch {
      if (open.current) setFormError(true);
      return;
    }
    if (isCrash) {
      setQueuedId(id);
      return;
    }
    onClose();
    overlays.showToast({
      message: t("report.queue.toast"),
      action: { label: t("report.queue.cancel"), run: () => void cancelQueued(id) },
    });
  };

  const cancelQueued = async (id: string) => {
    const answer = await supportOutbox.cancel(id);
    overlays.showToast({ message: t(answer === "sent" ? "report.queue.tooLate" : "report.queue.cancelled") });
  };

  const cancelWaiting = () => {
    for (const item of supportOutbox.list()) void supportOutbox.cancel(item.id);
  };

  return {
    report,
    logLines: logLines.length,
    limits,
    online: limits !== undefined,
    cap: screenshotCap(limits),
    waiting,
    days: retentionDays(config.flags.support.reportRetentionDays),
    done,
    queuedId,
    clearQueued: () => {
      if (open.current) setQueuedId(null);
    },
    sending,
    problem,
    formError,
    sendToFile: () => void run(savingSender(core)),
    sendByEmail: () => void run(clipboardSender((text) => services.shell.copyText(text))),
    sendToService: () => void run(httpsSender(services.api)),
    queue: () => void queue(),
    cancelQueued,
    cancelWaiting,
    open,
  };
}
