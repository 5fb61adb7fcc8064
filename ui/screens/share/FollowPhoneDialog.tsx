import { useEffect, useMemo, useState } from "react";
import { shareProblemTextKey, type ShareManager, type ShareManagerProblem } from "../../app/sharing";
import { chartSubject } from "../../app/progress";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { Banner } from "../../shell/banners";
import { Button, PrimaryButton, SecondaryButton, Spinner } from "../../shell/components";
import type { AppCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import { encodeQrCode, loadShareSnapshot, qrSvgPath } from "../../sharing";
import { useShareDialog } from "./manager";
import { ProblemNotice, SHARE_HOST, SignInNotice } from "./notices";
import "./share.css";

/** How often the dialog asks whether the phone has opened the link. */
export const FOLLOW_POLL_MS = 3_000;
/** How long "connected" shows before the dialog closes itself. */
export const FOLLOW_CLOSE_MS = 2_000;

type Tab = NonNullable<AppCore["documents"]["activeChart"]>;

const problemKey = (problem: ShareManagerProblem): string =>
  problem === "offline" ? "share.phone.offline" : shareProblemTextKey(problem);

/** The link as a QR code at level M, dark modules on the chart's white. */
function QrCode({ url, label }: { readonly url: string; readonly label: string }) {
  const { path, size } = useMemo(() => qrSvgPath(encodeQrCode(url, "M")), [url]);
  return (
    <svg
      className="vq-share-qr"
      role="img"
      aria-label={label}
      viewBox={`0 0 ${size} ${size}`}
      shapeRendering="crispEdges"
    >
      <rect width={size} height={size} fill={RENDER_THEME_DEFAULTS.chartBackdrop} />
      <path d={path} fill={RENDER_THEME_DEFAULTS.centerMarker} />
    </svg>
  );
}

/**
 * Starts (or renews) the follow when it opens and whenever the sign-in or
 * the chart's share id changes; answers the problem's text key, if any.
 */
function useStartFollow(
  core: AppCore,
  manager: ShareManager,
  tab: Tab | undefined,
  id: string | null,
  signedIn: boolean,
) {
  const [problem, setProblem] = useState<string | null>(null);
  useEffect(() => {
    const doc = tab?.doc;
    if (!signedIn || id === null || !tab || !doc) return;
    let open = true;
    setProblem(null);
    void (async () => {
      let failed: ShareManagerProblem | null;
      try {
        const shareSnapshotFor = await loadShareSnapshot();
        const snapshot = shareSnapshotFor(doc.pattern, {
          title: tab.name,
          format: core.settings.get().instructionFormat,
        });
        const result = await manager.startFollow(id, snapshot, chartSubject(tab));
        failed = result.ok ? null : result.problem;
      } catch {
        // The snapshot builder refuses a chart it cannot share.
        failed = "bad";
      }
      if (open && failed) setProblem(problemKey(failed));
    })();
    return () => {
      open = false;
    };
    // The tab and its document are the ones the dialog opened on.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [signedIn, id]);
  return problem;
}

/** Following the active chart on a phone: the link as a QR code until the phone opens it. */
export function FollowPhoneDialog({ onClose }: { readonly onClose: () => void }) {
  const { core, manager, tab, signedIn, id } = useShareDialog(onClose);
  const { t, overlays, services } = core;
  const follow = id ? manager.follow(id) : null;
  const link = follow && follow.link.revokedAt === null ? follow.link : null;
  const connected = link?.firstUsedAt != null;
  const [connectedAtOpen] = useState(connected);
  const problem = useStartFollow(core, manager, tab, id, signedIn);
  const [stopping, setStopping] = useState(false);
  const [stopProblem, setStopProblem] = useState<string | null>(null);

  useEffect(() => {
    if (!link || connected || id === null) return;
    const timer = setInterval(() => void manager.refreshFollowLink(id), FOLLOW_POLL_MS);
    return () => clearInterval(timer);
  }, [manager, id, link, connected]);

  useEffect(() => {
    if (!connected || connectedAtOpen) return;
    const timer = setTimeout(onClose, FOLLOW_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [connected, connectedAtOpen, onClose]);

  if (!tab?.doc) return null;

  const stop = async () => {
    if (id === null) return;
    setStopping(true);
    setStopProblem(null);
    const result = await manager.stopFollow(id);
    setStopping(false);
    if (result.ok) onClose();
    else setStopProblem(shareProblemTextKey(result.problem));
  };
  const copy = async (url: string) => {
    if (await services.shell.copyText(url)) overlays.showToast({ message: t("share.send.copied"), kind: "success" });
  };
  const shown = stopProblem ?? problem;

  return (
    <DialogFrame
      title={t("share.phone.title")}
      size="md"
      className="vq-share-dialog vq-share-dialog--phone"
      onClose={onClose}
      closeLabel={t("a11y.dialogClose")}
      footer={
        !signedIn ? (
          <SecondaryButton onClick={onClose}>{t("action.cancel")}</SecondaryButton>
        ) : (
          <>
            {follow && (
              <SecondaryButton disabled={stopping} onClick={() => void stop()}>
                {stopping && <Spinner />}
                {t("share.phone.stop")}
              </SecondaryButton>
            )}
            <PrimaryButton onClick={onClose}>{t("share.send.done")}</PrimaryButton>
          </>
        )
      }
    >
      <div className="vq-share vq-share--phone">
        {!signedIn ? (
          <SignInNotice core={core} onClose={onClose} />
        ) : (
          <>
            {shown && <ProblemNotice text={t(shown, { host: SHARE_HOST })} />}
            {!shown && !link && (
              <p className="vq-share__preparing" role="status">
                <Spinner />
                {t("share.phone.preparing")}
              </p>
            )}
            {link && (
              <>
                {connected ? (
                  <Banner kind="success" body={t("share.phone.connected")} />
                ) : (
                  <p role="status">{t("share.phone.scan")}</p>
                )}
                <QrCode url={link.url} label={t("share.phone.qrLabel")} />
                <p>{t("share.phone.explain")}</p>
                <p className="vq-muted">{t("share.phone.honest", { host: SHARE_HOST })}</p>
                <Button size="sm" onClick={() => void copy(link.url)}>
                  {t("share.send.copyLink")}
                </Button>
              </>
            )}
          </>
        )}
      </div>
    </DialogFrame>
  );
}
