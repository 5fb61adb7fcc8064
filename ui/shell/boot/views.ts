import type { ScreenViews } from "../frame";
import { PdfTabView } from "../../screens/pdf-tab";
import { PhoneLinkedButton } from "../../screens/share";
import { StartScreen } from "../../screens/start";
import { UpdateBanner } from "../../screens/update";

/** The screens the frame draws in the chrome and the tabs. */
export const SCREEN_VIEWS: ScreenViews = { StartScreen, PdfTabView, UpdateBanner, ChartStatusItems: PhoneLinkedButton };
