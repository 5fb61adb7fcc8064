import { useEffect, useMemo, useRef, useState, useSyncExternalStore, type ReactNode } from "react";
import { Button, Field, Icon, PrimaryButton, SecondaryButton, Spinner, Switch } from "../../shell/components";
import { useCore, type AppCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import { Banner, folderOfPath } from "../../shell/banners";
import { privacyUrl } from "../../shell/help-links";
import { SUPPORT_EMAIL } from "../../base/service-origin";
import {
  buildSupportReport,
  captureWindowScreenshot,
  clipboardSender,
  fileSender,
  formatReportSize,
  httpsSender,
  reportLimits,
  SCREENSHOT_CAP,
  SCREENSHOT_NAME,
  screenshotCap,
  type ReportChart,
  type ReportEnvironment,
  type ReportSender,
  type ReportType,
  type SavePurpose,
  type SendResult,
  type SupportReport,
  type WindowScreenshot,
} from "../../shell/support";
import {
  acceptableEmail,
  descriptionLimit,
  problemBanner,
  retentionDays,
  type ProblemState,
  type ReportParams,
} from "./model";
import "./report.css";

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

type Done =
  | { readonly via: "https"; readonly ticket?: string; readonly withEmail: boolean }
  | { readonly via: "file" | "clipboard"; readonly attach: readonly string[] };

interface Props {
  readonly params: ReportParams;
  readonly onClose: () => void;
}

/** The report dialog: the form, the result, the queued crash report and the picture's viewer. */
export function ReportDialog({ params, onClose }: Props) {
  const core = useCore();
  const { t, services, log, documents, remoteConfig, supportOutbox, overlays } = core;
  const crash = params.crash;
  const isCrash = crash !== null;

  const [type, setType] = useState<ReportType>(isCrash ? "bug" : params.type);
  const [title, setTitle] = useState("");
  const [description, setDescription] = useState(params.prefill);
  const accountEmail = useRef(core.account.getSnapshot().profile?.email ?? "").current;
  const [email, setEmail] = useState(accountEmail);
  const [includeLog, setIncludeLog] = useState(true);
  const [includeError, setIncludeError] = useState(true);
  const [includeChart, setIncludeChart] = useState(false);
  const [includePhotos, setIncludePhotos] = useState(false);
  const [includeScreenshot, setIncludeScreenshot] = useState(false);
  const [shot, setShot] = useState<WindowScreenshot | null>(null);
  const [shotStatus, setShotStatus] = useState<"idle" | "taking" | "failed">("idle");
  const [viewer, setViewer] = useState(false);
  const [fullView, setFullView] = useState(false);
  const [environment, setEnvironment] = useState<ReportEnvironment | null>(null);
  const [chartInput, setChartInput] = useState<ReportChart | null>(null);
  const [done, setDone] = useState<Done | null>(null);
  const [queuedId, setQueuedId] = useState<string | null>(null);
  const [marks, setMarks] = useState<{ description?: string; email?: string }>({});
  const [sending, setSending] = useState(false);
  const [problem, setProblem] = useState<ProblemState>(() => (navigator.onLine === false ? "offline" : null));
  const [offForGood, setOffForGood] = useState(false);
  const [formError, setFormError] = useState(false);
  const [logLines] = useState(() => core.log.recent(LOG_LINES));
  const descriptionField = useRef<HTMLTextAreaElement>(null);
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
  const online = limits !== undefined;
  const cap = screenshotCap(limits);
  const attachable = isCrash || type === "bug";

  // The chart candidate: the active chart tab with a document, and whether it holds pictures (asked once).
  const [candidate] = useState(() => {
    const tab = documents.activeChart;
    return tab?.doc ? { id: tab.id, fileName: tab.fileName, hasPhotos: documents.hasPhotos(tab.id) } : null;
  });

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

  // Both forms of the chart, fetched again each time its switch is turned on.
  useEffect(() => {
    setChartInput(null);
    if (!includeChart || !candidate || !attachable) return;
    let current = true;
    void Promise.all([documents.chartBytes(candidate.id, true), documents.chartBytes(candidate.id, false)])
      .then(([bytes, bytesWithoutPhotos]) => {
        if (current && bytes && bytesWithoutPhotos) {
          setChartInput({ fileName: candidate.fileName, bytes, bytesWithoutPhotos, hasPhotos: candidate.hasPhotos });
        }
      })
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [includeChart, candidate, attachable, documents]);

  // The window picture, taken again each time its switch is turned on.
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
  }, [wantsShot, services.shell.snapshotWindow]);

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
        includeChart ? chartInput : null,
        core.scrub,
        Date.now(),
        limits,
        shot,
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
      chartInput,
      core.scrub,
      limits,
      shot,
    ],
  );

  const checked = (): boolean => {
    if (!isCrash && description.trim() === "") {
      setMarks({ description: t(type === "bug" ? "report.whatRequired" : "feedback.whatRequired") });
      descriptionField.current?.focus();
      return false;
    }
    if (!acceptableEmail(email)) {
      setMarks({ email: t("report.email.invalid") });
      return false;
    }
    setMarks({});
    return true;
  };

  const run = async (sender: ReportSender) => {
    if (!report || !checked()) return;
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
          ...(includeChart && candidate ? [candidate.fileName] : []),
          ...(sender.id === "clipboard" && report.screenshotBytes > 0 ? [SCREENSHOT_NAME] : []),
        ];
        setDone({ via: sender.id, attach });
      }
      return;
    }
    if (result.reason === "cancelled") return;
    if (result.reason === "badEmail") {
      setMarks({ email: t("report.email.invalid") });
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
    if (!report?.request || !checked()) return;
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

  const closeLabel = t("a11y.dialogClose");
  const formTitle = isCrash ? t("report.crash.title") : t("feedback.title");

  if (queuedId !== null) {
    const stillWaiting = supportOutbox.list().some((item) => item.id === queuedId);
    return (
      <DialogFrame
        title={t("report.queued.title")}
        onClose={onClose}
        closeLabel={closeLabel}
        footer={
          <>
            {stillWaiting && (
              <SecondaryButton
                onClick={() =>
                  void cancelQueued(queuedId)
                    .then(() => open.current && setQueuedId(null))
                    .then(onClose)
                }
              >
                {t("report.queue.cancel")}
              </SecondaryButton>
            )}
            <PrimaryButton onClick={onClose}>{t("action.done")}</PrimaryButton>
          </>
        }
      >
        <div className="vq-report__result" role="status">
          <p>{t("report.queue.toast")}</p>
          <p>{t("report.queued.body")}</p>
        </div>
      </DialogFrame>
    );
  }

  if (done) {
    const lines: ReactNode[] = [];
    let resultTitle = formTitle;
    if (done.via === "https") {
      resultTitle = isCrash ? t("report.sent.title") : t("feedback.sent.title");
      if (isCrash) {
        lines.push(t("report.sent.body"), t(done.withEmail ? "report.sent.withEmail" : "report.sent.noEmail"));
      } else {
        lines.push(t("feedback.sent.body"));
        if (!done.withEmail) lines.push(t("feedback.sent.noEmail"));
      }
      if (done.ticket) {
        const [before, after] = t("report.sent.ref", { ref: "\u0000" }).split("\u0000");
        lines.push(
          <>
            {before}
            <strong className="vq-report__ref" data-testid="report-ref">
              {done.ticket}
            </strong>
            {after}
          </>,
        );
      }
    } else {
      lines.push(t(done.via === "file" ? "report.saved" : "report.copied", { email: SUPPORT_EMAIL }));
      for (const file of done.attach) lines.push(t("report.attachReminder", { file }));
      lines.push(t("report.thanks"));
    }
    return (
      <DialogFrame
        title={resultTitle}
        onClose={onClose}
        closeLabel={closeLabel}
        footer={<PrimaryButton onClick={onClose}>{t("action.done")}</PrimaryButton>}
      >
        <div className="vq-report__result" role="status">
          {lines.map((line, i) => (
            <p key={i}>{line}</p>
          ))}
        </div>
      </DialogFrame>
    );
  }

  const descriptionText = isCrash
    ? t(online ? "report.crash.desc" : "report.crash.descNoSend")
    : online
      ? t(`feedback.desc.${type}`)
      : t("feedback.noBackend", { email: SUPPORT_EMAIL });
  const banner = problem !== null && (online || problem === "off") ? problemBanner(problem) : null;
  const ready = report !== null;
  const takingShot = shotStatus === "taking";
  const fileSend = () => void run(savingSender(core));
  const copySend = () => void run(clipboardSender((text) => services.shell.copyText(text)));
  const serviceSend = () => void run(httpsSender(services.api));

  const toggle = (
    <Button variant="link" onClick={() => setFullView(!fullView)} aria-expanded={fullView} disabled={!ready}>
      {t(fullView ? "report.hideExactly" : "report.seeExactly")}
    </Button>
  );
  let footerStart: ReactNode;
  let footer: ReactNode;
  if (online) {
    footerStart = (
      <>
        {toggle}
        <SecondaryButton onClick={fileSend} disabled={!ready || sending}>
          {t("report.saveShort")}
        </SecondaryButton>
        {!isCrash && (
          <SecondaryButton onClick={copySend} disabled={!ready || sending}>
            {t("report.copyForEmail")}
          </SecondaryButton>
        )}
      </>
    );
    const mainDisabled = !ready || takingShot;
    footer = (
      <>
        <SecondaryButton onClick={onClose}>{t(isCrash ? "report.crash.dontSend" : "action.cancel")}</SecondaryButton>
        {sending ? (
          <PrimaryButton disabled>
            <Spinner /> {t("report.sending")}
          </PrimaryButton>
        ) : problem === "offline" ? (
          <PrimaryButton onClick={() => void queue()} disabled={mainDisabled}>
            {t("report.sendWhenOnline")}
          </PrimaryButton>
        ) : problem === "failed" ? (
          <PrimaryButton onClick={serviceSend} disabled={mainDisabled}>
            {t("report.tryAgain")}
          </PrimaryButton>
        ) : (
          <PrimaryButton onClick={serviceSend} disabled={mainDisabled}>
            {t(isCrash ? "report.crash.send" : "report.sendTo")}
          </PrimaryButton>
        )}
      </>
    );
  } else {
    footerStart = toggle;
    footer = (
      <>
        <SecondaryButton onClick={onClose}>{t(isCrash ? "report.crash.dontSend" : "action.cancel")}</SecondaryButton>
        <SecondaryButton onClick={copySend} disabled={!ready}>
          {t("report.copyForEmail")}
        </SecondaryButton>
        <PrimaryButton onClick={fileSend} disabled={!ready}>
          {t(isCrash ? "report.saveShort" : "report.saveToFile")}
        </PrimaryButton>
      </>
    );
  }

  const limit = descriptionLimit(limits, crash, includeError);
  const chartRefused = online && report?.chartProblem != null;
  const chartSize = report && report.chartBytes > 0 ? formatReportSize(report.chartBytes) : null;
  const shotTooLarge = shot !== null && shot.bytes.length > cap;
  const logCount = report?.logLines ?? logLines.length;

  const rows: { label: string; value: ReactNode }[] = [];
  if (report) {
    const field = (id: string) => report.fields.find((f) => f.id === id)?.value ?? "";
    const errorLines = field("error");
    if (errorLines)
      rows.push({ label: t("report.row.error"), value: t("report.row.errorValue", { count: Number(errorLines) }) });
    if (!isCrash && type !== "bug") {
      rows.push({ label: t("feedback.row.type"), value: t(`feedback.row.type.${type}`) });
    }
    const wordsLabel = isCrash
      ? "report.row.whatCrash"
      : type === "feature"
        ? "feedback.row.whatFeature"
        : type === "idea"
          ? "feedback.row.whatIdea"
          : "report.row.what";
    rows.push({
      label: t(wordsLabel),
      value: t(field("description") ? "report.row.yourWords" : "report.row.nothingWritten"),
    });
    if (field("email")) rows.push({ label: t("report.row.replyTo"), value: field("email") });
    rows.push({
      label: t("report.row.always"),
      value: (
        <>
          {t("report.row.alwaysValue")}
          <span className="vq-report__always">
            {t("report.row.app")}: {field("app")} · {t("report.row.system")}: {field("os")} · {t("report.row.language")}
            : {field("language")}
          </span>
        </>
      ),
    });
    if (attachable && includeLog) {
      rows.push({ label: t("report.row.log"), value: t("report.row.logValue", { count: report.logLines }) });
    }
    if (attachable && includeChart && candidate) {
      const file = candidate.fileName;
      const value = chartRefused
        ? t("report.row.chartNotSent", { file })
        : chartSize === null
          ? file
          : candidate.hasPhotos
            ? t(includePhotos ? "report.row.chartPictures" : "report.row.chartNoPictures", { file, size: chartSize })
            : t("report.row.chartValue", { file, size: chartSize });
      rows.push({ label: t("report.row.chart"), value });
    }
  }
  const shotAttached = report !== null && report.screenshotBytes > 0 && shot !== null;
  const shotRow = shotAttached && (
    <div className="vq-report__row vq-report__shot-row">
      <dt>{t("feedback.row.screenshot")}</dt>
      <dd>
        <Thumb shot={shot} t={t} onOpen={() => setViewer(true)} />
        {t("feedback.row.screenshotValue", { size: formatReportSize(shot.bytes.length) })}
      </dd>
    </div>
  );

  const days = retentionDays(config.flags.support.reportRetentionDays);
  // The viewer lies over the form, which stays as it was beneath it.
  return (
    <>
      <DialogFrame
        title={formTitle}
        description={descriptionText}
        onClose={onClose}
        closeLabel={closeLabel}
        size="lg"
        initialFocus={descriptionField}
        footerStart={footerStart}
        footer={footer}
        className="vq-report"
      >
        <div className="vq-report__form vq-dialog-form">
          {waiting > 0 && (
            <Banner
              kind="info"
              title={t("report.waiting.title", { count: waiting })}
              body={t("report.waiting.body")}
              actions={[{ label: t("report.waiting.cancel"), onClick: cancelWaiting }]}
            />
          )}
          {banner && (
            <Banner
              kind={banner.kind}
              alert
              title={t(`${banner.stem}.title`)}
              body={t(`${banner.stem}.body`, { email: SUPPORT_EMAIL })}
            />
          )}
          {!isCrash && (
            <fieldset className="vq-report__types">
              <legend>{t("feedback.type.label")}</legend>
              {(["bug", "feature", "idea"] as const).map((option) => (
                <label key={option}>
                  <input
                    type="radio"
                    name="report-type"
                    checked={type === option}
                    onChange={() => {
                      setType(option);
                      setMarks((now) => ({ ...now, description: undefined }));
                    }}
                  />
                  {t(`feedback.type.${option}`)}
                </label>
              ))}
            </fieldset>
          )}
          {isCrash && (
            <div>
              <Switch
                label={t("report.crash.includeError")}
                description={t("report.crash.includeError.desc")}
                checked={includeError}
                onChange={setIncludeError}
              />
              {includeError && <pre className="vq-report__crash">{crash}</pre>}
            </div>
          )}
          {!isCrash && (
            <Field label={t("feedback.titleField")}>
              {({ id, describedBy }) => (
                <input
                  id={id}
                  aria-describedby={describedBy}
                  className="vq-input"
                  maxLength={120}
                  value={title}
                  placeholder={t(`feedback.titleField.${type}`)}
                  onChange={(event) => setTitle(event.target.value)}
                />
              )}
            </Field>
          )}
          <Field
            label={t(
              isCrash
                ? "report.crash.what"
                : type === "bug"
                  ? "report.what"
                  : type === "feature"
                    ? "feedback.what.feature"
                    : "feedback.what.idea",
            )}
            error={marks.description}
          >
            {({ id, describedBy, invalid }) => (
              <textarea
                id={id}
                ref={descriptionField}
                aria-describedby={describedBy}
                aria-invalid={invalid || undefined}
                className="vq-input vq-report__description"
                rows={isCrash ? 2 : 3}
                maxLength={limit}
                value={description}
                placeholder={t(
                  isCrash
                    ? "report.crash.placeholder"
                    : type === "bug"
                      ? "report.what.placeholder"
                      : `feedback.what.${type}.placeholder`,
                )}
                onChange={(event) => setDescription(event.target.value)}
              />
            )}
          </Field>
          <Field
            label={t("report.email.label")}
            error={marks.email}
            help={accountEmail !== "" && email === accountEmail ? t("report.email.fromAccount") : undefined}
          >
            {({ id, describedBy, invalid }) => (
              <input
                id={id}
                type="email"
                aria-describedby={describedBy}
                aria-invalid={invalid || undefined}
                className="vq-input"
                value={email}
                onChange={(event) => setEmail(event.target.value)}
              />
            )}
          </Field>
          {attachable ? (
            <div className="vq-report__switches">
              <Switch
                label={t("report.includeLog")}
                description={
                  limits && limits.maxLogBytes <= 0
                    ? t("report.includeLog.notOnline")
                    : t("report.includeLog.desc", { count: logCount })
                }
                checked={includeLog}
                onChange={setIncludeLog}
              />
              {!isCrash && cap > 0 && (
                <Switch
                  label={t("feedback.screenshot")}
                  description={
                    takingShot
                      ? t("feedback.screenshot.taking")
                      : shotStatus === "failed"
                        ? t("feedback.screenshot.failed")
                        : shotTooLarge
                          ? t("feedback.screenshot.tooLarge", { size: formatReportSize(shot.bytes.length) })
                          : t(includeScreenshot ? "feedback.screenshot.descOn" : "feedback.screenshot.desc")
                  }
                  checked={includeScreenshot}
                  onChange={(on) => {
                    if (on) setShotStatus("idle");
                    setIncludeScreenshot(on);
                  }}
                />
              )}
              {includeScreenshot && shot && !shotAttached && <Thumb shot={shot} t={t} onOpen={() => setViewer(true)} />}
              {candidate && (
                <Switch
                  label={t(online ? "report.sendChart" : "report.saveChart")}
                  description={
                    !online
                      ? t("report.saveChart.desc")
                      : report?.chartProblem === "tooLarge"
                        ? t("report.sendChart.tooLarge", { file: candidate.fileName, size: chartSize ?? "" })
                        : report?.chartProblem === "notOnline"
                          ? t("report.sendChart.notOnline")
                          : t(includeChart ? "report.sendChart.descOn" : "report.sendChart.descOff")
                  }
                  checked={includeChart}
                  onChange={setIncludeChart}
                />
              )}
              {candidate && includeChart && candidate.hasPhotos && (
                <Switch
                  label={t("report.sendPictures")}
                  description={t("report.sendPictures.desc")}
                  checked={includePhotos}
                  onChange={setIncludePhotos}
                />
              )}
            </div>
          ) : (
            <p className="vq-muted">{t("feedback.textOnly")}</p>
          )}
          {report && !fullView && (
            <dl className="vq-report__summary" aria-label={t("report.seeExactly")}>
              {rows.map((row) => (
                <div key={row.label} className="vq-report__row">
                  <dt>{row.label}</dt>
                  <dd>{row.value}</dd>
                </div>
              ))}
              {shotRow}
            </dl>
          )}
          {report && fullView && (
            <div className="vq-report__full">
              <pre className="vq-report__text" data-testid="report-text">
                {report.text}
              </pre>
              {!online &&
                report.attachments.map((attachment) => (
                  <p key={attachment.name}>
                    {t("report.attachment", { file: attachment.name, bytes: attachment.bytes.length })}
                  </p>
                ))}
              {shotRow && <dl className="vq-report__summary">{shotRow}</dl>}
            </div>
          )}
          {formError && (
            <p className="vq-report__error" role="alert">
              {t("error.unexpected")}
            </p>
          )}
          <p className="vq-report__privacy">
            {t("report.privacyNotice", { days })}
            {online ? ` ${t("report.nothingUntilSend")}` : ""}{" "}
            <Button
              variant="link"
              size="sm"
              onClick={() => void services.shell.openUrl(privacyUrl).catch(() => undefined)}
            >
              {t("report.privacyLink")}
            </Button>
          </p>
        </div>
      </DialogFrame>
      {viewer && shot && <ShotViewer shot={shot} onClose={() => setViewer(false)} t={t} closeLabel={closeLabel} />}
    </>
  );
}

/** The picture as a thumbnail button that opens the viewer. */
function Thumb({ shot, t, onOpen }: { shot: WindowScreenshot; t: AppCore["t"]; onOpen: () => void }) {
  const url = usePictureUrl(shot);
  return (
    <button type="button" className="vq-report__thumb" onClick={onOpen} aria-label={t("feedback.screenshot.thumb")}>
      {url && <img src={url} alt={t("feedback.screenshot.alt")} data-testid="report-thumb" />}
      <Icon name="maximize" className="vq-report__thumb-icon" />
    </button>
  );
}

function usePictureUrl(shot: WindowScreenshot): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    const made = URL.createObjectURL(new Blob([shot.bytes as BlobPart], { type: "image/png" }));
    setUrl(made);
    return () => URL.revokeObjectURL(made);
  }, [shot]);
  return url;
}

function ShotViewer({
  shot,
  onClose,
  t,
  closeLabel,
}: {
  shot: WindowScreenshot;
  onClose: () => void;
  t: AppCore["t"];
  closeLabel: string;
}) {
  const url = usePictureUrl(shot);
  return (
    <DialogFrame
      title={t("feedback.screenshot.viewTitle")}
      description={`${shot.width} × ${shot.height} · ${formatReportSize(shot.bytes.length)}`}
      onClose={onClose}
      closeLabel={closeLabel}
      size="xl"
      footer={<PrimaryButton onClick={onClose}>{t("action.done")}</PrimaryButton>}
    >
      {url && <img className="vq-report__viewer" src={url} alt={t("feedback.screenshot.alt")} />}
    </DialogFrame>
  );
}
