// The window picture a report carries: its thumbnail and its viewer.
import { useEffect, useState } from "react";
import { Icon, PrimaryButton } from "../../shell/components";
import type { AppCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import { formatReportSize, type WindowScreenshot } from "../../shell/support";

/** The picture as a thumbnail button that opens the viewer. */
export function Thumb({ shot, t, onOpen }: { shot: WindowScreenshot; t: AppCore["t"]; onOpen: () => void }) {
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

export function ShotViewer({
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
