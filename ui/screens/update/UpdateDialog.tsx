import { useEffect } from "react";
import { versionLabel } from "../../shell/banners";
import { PrimaryButton, SecondaryButton } from "../../shell/components";
import { useCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import { updateControllerFor } from "./controller-for";
import { useRunningVersion, useUpdateState } from "./use-update";
import type { UpdateState } from "./controller";
import type { Translate } from "../../shell/text";

/** The host of the maker's web service, where installers can also be downloaded. */
export const MAKER_DOMAIN = "marrowlace.orlendale.com";

/** A long local date ("December 1, 2026"), or "" when the text is no date. */
function longDate(text: string): string {
  const date = new Date(text);
  return Number.isNaN(date.getTime())
    ? ""
    : date.toLocaleDateString(undefined, { year: "numeric", month: "long", day: "numeric" });
}

function statusLine(state: UpdateState, running: string, t: Translate): string | null {
  switch (state.phase) {
    case "checking":
      return t("update.dialog.checking");
    case "upToDate":
      return t("update.dialog.upToDate", { version: running });
    case "downloading":
      return state.progress === null
        ? t("update.dialog.downloadingUnknown")
        : t("update.dialog.downloading", { percent: `${Math.round(state.progress * 100)}%` });
    case "installing":
      return t("update.dialog.installing");
    case "failed":
      return t(`update.failure.${state.failureCategory ?? "other"}`);
    default:
      return null;
  }
}

/** What is on offer, how the download and installation go, and what failed. */
export function UpdateDialog({ onClose }: { readonly onClose: () => void }) {
  const core = useCore();
  const { t, services } = core;
  const controller = updateControllerFor(core);
  const state = useUpdateState(controller);
  const runningVersion = useRunningVersion(services.appVersion);
  const running = runningVersion === null ? "" : versionLabel(runningVersion, t);

  useEffect(() => {
    if (controller.getSnapshot().phase === "idle") void controller.check();
  }, [controller]);

  const { phase, update } = state;
  const busy = state.recovering || phase === "checking" || phase === "downloading" || phase === "installing";
  const status = statusLine(state, running, t);
  const date = update?.date ? longDate(update.date) : null;

  let footer: JSX.Element;
  if (phase === "failed") {
    const reveal = services.files.reveal;
    const packagePath = state.packagePath;
    footer = (
      <>
        <SecondaryButton onClick={onClose}>{t("action.close")}</SecondaryButton>
        {packagePath !== null && reveal && (
          <SecondaryButton icon="folder-open" onClick={() => void reveal(packagePath)}>
            {t("update.failure.showFile")}
          </SecondaryButton>
        )}
        <PrimaryButton icon="refresh-cw" disabled={state.recovering} onClick={() => void controller.retry()}>
          {t("update.failure.retry")}
        </PrimaryButton>
      </>
    );
  } else if (update && phase !== "installing" && state.failedOp !== "check") {
    footer = (
      <>
        <SecondaryButton onClick={onClose}>{t("update.dialog.later")}</SecondaryButton>
        <PrimaryButton icon="download" disabled={busy} onClick={() => void controller.install()}>
          {t("update.dialog.install")}
        </PrimaryButton>
      </>
    );
  } else {
    footer = (
      <>
        {phase !== "installing" && (
          <SecondaryButton icon="refresh-cw" disabled={busy} onClick={() => void controller.check()}>
            {t("update.dialog.checkAgain")}
          </SecondaryButton>
        )}
        <PrimaryButton onClick={onClose}>{t("action.close")}</PrimaryButton>
      </>
    );
  }

  return (
    <DialogFrame
      title={
        update ? t("update.dialog.title", { version: versionLabel(update.version, t) }) : t("update.dialog.title.none")
      }
      size="md"
      onClose={onClose}
      closeLabel={t("a11y.dialogClose")}
      dismissOnScrim={!busy}
      className="vq-update"
      footer={footer}
    >
      {update && (
        <>
          <p className="vq-muted vq-num">
            {t("update.dialog.current", { version: running })}
            {date !== null && ` · ${t("update.dialog.published", { date })}`}
          </p>
          <h3 className="vq-update__heading">{t("update.banner.whatChanged")}</h3>
          {update.notes.trim() ? (
            <p className="vq-update__notes">{update.notes}</p>
          ) : (
            <p className="vq-muted">{t("update.dialog.noNotes")}</p>
          )}
          {phase !== "failed" && <p>{t("update.dialog.safety")}</p>}
        </>
      )}
      {status !== null && (
        <p role="status" className="vq-muted">
          {status}
        </p>
      )}
      {phase === "failed" && (
        <>
          <p className="vq-muted vq-num">{t("update.failure.diagnostic", { diagnostic: state.error ?? "" })}</p>
          {state.failedOp === "install" && <p>{t("update.dialog.failed.hint", { domain: MAKER_DOMAIN })}</p>}
        </>
      )}
    </DialogFrame>
  );
}
