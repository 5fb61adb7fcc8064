// What the report dialog shows once the report has gone: sent, saved or
// copied, or waiting in the outbox for the computer to be online.
import { useRef, type ReactNode } from "react";
import { PrimaryButton, SecondaryButton } from "../../shell/components";
import { useCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import { SUPPORT_EMAIL } from "../../base/service-origin";
import type { Done, ReportSending } from "./use-report-sending";

interface ResultProps {
  readonly isCrash: boolean;
  readonly formTitle: string;
  readonly onClose: () => void;
}

/** A crash report queued for when the computer is online, which may still be cancelled. */
export function QueuedResult({
  queuedId,
  sending,
  onClose,
}: Omit<ResultProps, "isCrash" | "formTitle"> & { readonly queuedId: string; readonly sending: ReportSending }) {
  const { t, supportOutbox } = useCore();
  const closeLabel = t("a11y.dialogClose");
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
              onClick={() => void sending.cancelQueued(queuedId).then(sending.clearQueued).then(onClose)}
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

/** The report sent, saved or copied. */
export function DoneResult({ done, isCrash, formTitle, onClose }: ResultProps & { readonly done: Done }) {
  const { t } = useCore();
  // The result replaces the form's frame: Done takes the focus the pressed button had, so Return answers it.
  const doneButton = useRef<HTMLButtonElement>(null);
  const closeLabel = t("a11y.dialogClose");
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
      initialFocus={doneButton}
      footer={
        <PrimaryButton ref={doneButton} onClick={onClose}>
          {t("action.done")}
        </PrimaryButton>
      }
    >
      <div className="vq-report__result" role="status">
        {lines.map((line, i) => (
          <p key={i}>{line}</p>
        ))}
      </div>
    </DialogFrame>
  );
}
