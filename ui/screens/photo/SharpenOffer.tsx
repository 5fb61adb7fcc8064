import { Button, Card, Icon } from "../../shell/components";
import { useCore } from "../../shell/core";
import type { SharpenTool } from "./sharpen";
import "./remove.css";

/**
 * The offer to sharpen small artwork: Sharpen it or Not now (Stop once the
 * run lasts), then what it became with Undo, or why it could not be done.
 */
export function SharpenOffer({ tool, onDismiss }: { tool: SharpenTool; onDismiss: () => void }) {
  const { t } = useCore();
  const working = tool.state === "working";
  return (
    <Card className="vq-ai-card vq-sharpen" role="group" aria-label={t("sharpen.offer.title")}>
      <h3 className="vq-ai-card__title">{t("sharpen.offer.title")}</h3>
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
