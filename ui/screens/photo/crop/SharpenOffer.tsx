import { Button, Card, Icon } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import type { SharpenTool } from "./sharpen";
import "../remove/remove.css";

/**
 * The offer to sharpen small artwork: Sharpen it or Not now (Stop once the
 * run lasts), then what it became with Undo, or why it could not be done.
 * Only a picture that looks like small artwork is called one: sharpening
 * turned on by hand for a photo is titled by the tool's own name.
 */
export function SharpenOffer({
  tool,
  looksSmall,
  onDismiss,
}: {
  tool: SharpenTool;
  looksSmall: boolean;
  onDismiss: () => void;
}) {
  const { t } = useCore();
  const working = tool.state === "working";
  const title = t(looksSmall ? "sharpen.offer.title" : "sharpen.switch");
  return (
    <Card className="vq-ai-card vq-sharpen" role="group" aria-label={title}>
      <h3 className="vq-ai-card__title">{title}</h3>
      {tool.state === "done" && tool.to ? (
        <p className="vq-photo__note vq-ai-done" role="status">
          <Icon name="check" />
          {t("sharpen.done", {
            w: tool.original.width,
            h: tool.original.height,
            W: tool.to.w,
            H: tool.to.h,
          })}
          <Button variant="link" onClick={tool.undo}>
            {t("sharpen.undo")}
          </Button>
        </p>
      ) : (
        <>
          <p className="vq-photo__note">{t("sharpen.offer.body")}</p>
          <div className="vq-photo__row">
            <Button variant="primary" disabled={working} aria-busy={working} onClick={tool.run}>
              {t(working && tool.slow ? "sharpen.working" : "sharpen.offer.yes")}
            </Button>
            {working ? (
              tool.slow && (
                <Button variant="link" onClick={tool.stop}>
                  {t("ai.stop")}
                </Button>
              )
            ) : (
              <Button variant="link" onClick={onDismiss}>
                {t("sharpen.offer.no")}
              </Button>
            )}
          </div>
        </>
      )}
      {tool.failed && (
        <p className="vq-photo__note" role="alert">
          {t("sharpen.failed")}
        </p>
      )}
    </Card>
  );
}
