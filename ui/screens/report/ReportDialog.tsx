import { useState, type ReactNode } from "react";
import { Button, PrimaryButton, SecondaryButton, Spinner } from "../../shell/components";
import { useCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import { SUPPORT_EMAIL } from "../../base/service-origin";
import type { ReportParams } from "./model";
import { ReportForm } from "./ReportForm";
import { DoneResult, QueuedResult } from "./ReportResult";
import { ShotViewer } from "./ShotViewer";
import { useReportAttachments } from "./use-report-attachments";
import { useReportForm } from "./use-report-form";
import { useReportSending } from "./use-report-sending";
import "./report.css";

interface Props {
  readonly params: ReportParams;
  readonly onClose: () => void;
}

/** The report dialog: the form, the result, the queued crash report and the picture's viewer. */
export function ReportDialog({ params, onClose }: Props) {
  const { t } = useCore();
  const isCrash = params.crash !== null;
  const form = useReportForm(params);
  const attachments = useReportAttachments(form, isCrash);
  const sending = useReportSending(params, form, attachments, onClose);
  const [fullView, setFullView] = useState(false);
  const { type } = form;
  const { online, problem, report } = sending;
  const { shot, viewer, setViewer } = attachments;
  const closeLabel = t("a11y.dialogClose");
  const formTitle = isCrash ? t("report.crash.title") : t("feedback.title");
  if (sending.queuedId !== null)
    return <QueuedResult queuedId={sending.queuedId} sending={sending} onClose={onClose} />;
  if (sending.done) return <DoneResult done={sending.done} isCrash={isCrash} formTitle={formTitle} onClose={onClose} />;

  const descriptionText = isCrash
    ? t(online ? "report.crash.desc" : "report.crash.descNoSend")
    : online
      ? t(`feedback.desc.${type}`)
      : t("feedback.noBackend", { email: SUPPORT_EMAIL });
  const ready = report !== null;
  const takingShot = attachments.shotStatus === "taking";
  const { sendToFile: fileSend, sendByEmail: copySend, sendToService: serviceSend, sending: busy } = sending;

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
        <SecondaryButton onClick={fileSend} disabled={!ready || busy}>
          {t("report.saveShort")}
        </SecondaryButton>
        {!isCrash && (
          <SecondaryButton onClick={copySend} disabled={!ready || busy}>
            {t("report.copyForEmail")}
          </SecondaryButton>
        )}
      </>
    );
    const mainDisabled = !ready || takingShot;
    footer = (
      <>
        <SecondaryButton onClick={onClose}>{t(isCrash ? "report.crash.dontSend" : "action.cancel")}</SecondaryButton>
        {busy ? (
          <PrimaryButton disabled>
            <Spinner /> {t("report.sending")}
          </PrimaryButton>
        ) : problem === "offline" ? (
          <PrimaryButton onClick={sending.queue} disabled={mainDisabled}>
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

  // The viewer lies over the form, which stays as it was beneath it.
  return (
    <>
      <DialogFrame
        title={formTitle}
        description={descriptionText}
        onClose={onClose}
        closeLabel={closeLabel}
        size="lg"
        initialFocus={form.descriptionField}
        footerStart={footerStart}
        footer={footer}
        className="vq-report"
      >
        <ReportForm params={params} form={form} attachments={attachments} sending={sending} fullView={fullView} />
      </DialogFrame>
      {viewer && shot && <ShotViewer shot={shot} onClose={() => setViewer(false)} t={t} closeLabel={closeLabel} />}
    </>
  );
}
