// The report form: its banners, the kind of report, the fields, what is
// attached, and the summary or the whole text of what would be sent.
import type { ReactNode } from "react";
import { Button, Field, Switch } from "../../shell/components";
import { useCore } from "../../shell/core";
import { Banner } from "../../shell/banners";
import { privacyUrl } from "../../shell/help-links";
import { SUPPORT_EMAIL } from "../../base/service-origin";
import { formatReportSize } from "../../shell/support";
import { descriptionLimit, problemBanner, type ReportParams } from "./model";
import { Thumb } from "./ShotViewer";
import type { ReportAttachments } from "./use-report-attachments";
import type { ReportForm as Form } from "./use-report-form";
import type { ReportSending } from "./use-report-sending";

export function ReportForm({
  params,
  form,
  attachments,
  sending,
  fullView,
}: {
  readonly params: ReportParams;
  readonly form: Form;
  readonly attachments: ReportAttachments;
  readonly sending: ReportSending;
  readonly fullView: boolean;
}) {
  const { t, services } = useCore();
  const crash = params.crash;
  const isCrash = crash !== null;
  const { type, setType, title, setTitle, description, setDescription, accountEmail, email, setEmail } = form;
  const { includeLog, setIncludeLog, includeError, setIncludeError, includeChart, setIncludeChart } = form;
  const { includePhotos, setIncludePhotos, includeScreenshot, marks, setMarks, descriptionField } = form;
  const { candidate, shot, shotStatus, setViewer } = attachments;
  const { report, limits, online, cap, waiting, problem, formError, days } = sending;
  const attachable = isCrash || type === "bug";
  const takingShot = shotStatus === "taking";
  const banner = problem !== null && (online || problem === "off") ? problemBanner(problem) : null;
  const limit = descriptionLimit(limits, crash, includeError);
  const chartRefused = online && report?.chartProblem != null;
  const chartSize = report && report.chartBytes > 0 ? formatReportSize(report.chartBytes) : null;
  const shotTooLarge = shot !== null && shot.bytes.length > cap;
  const logCount = report?.logLines ?? sending.logLines;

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

  return (
    <div className="vq-report__form vq-dialog-form">
      {waiting > 0 && (
        <Banner
          kind="info"
          title={t("report.waiting.title", { count: waiting })}
          body={t("report.waiting.body")}
          actions={[{ label: t("report.waiting.cancel"), onClick: sending.cancelWaiting }]}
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
              onChange={attachments.onScreenshot}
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
        <Button variant="link" size="sm" onClick={() => void services.shell.openUrl(privacyUrl).catch(() => undefined)}>
          {t("report.privacyLink")}
        </Button>
      </p>
    </div>
  );
}
