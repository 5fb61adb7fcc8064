import { APP_COMMAND_TEXT_EN } from "../app-commands";
import { COMMAND_TEXT_EN } from "../commands";
import { COMPONENT_TEXT_EN } from "../components";
import { CRASH_TEXT_EN } from "../crash";
import { MODE_TEXT_EN } from "../editing-mode";
import { FRAME_TEXT_EN } from "../frame";
import { START_TEXT_EN } from "../../screens/start";
import { MENU_TEXT_EN } from "../menus";
import { QUIT_TEXT_EN } from "../quit";
import { BANNER_TEXT_EN } from "../banners";
import { UPDATE_TEXT_EN } from "../../screens/update";
import { ACCOUNT_TEXT_EN } from "../../screens/account/text.en";
import { SHARE_TEXT_EN } from "../../screens/share/text.en";
import { REPORT_TEXT_EN } from "../../screens/report/text.en";
import { PROGRESS_TEXT_EN } from "../progress";
import { STATUS_TEXT_EN } from "../status-bar";
import { TABS_TEXT_EN } from "../tabs";
import { overlayTables, type TextTable } from "../text";
import { EN_TABLE } from "./en-table";
import { DOCUMENT_DIALOG_TEXT_EN } from "../document-dialogs";
import { OVERLAY_TEXT_EN } from "../overlays";
import { DOCUMENTS_STRINGS_EN } from "../../app/manager";
import { INTAKE_TEXT_EN } from "../intake";
import { CHART_IMPORT_STRINGS_EN } from "../../app/chart-import";
import { PHOTO_SCREEN_TEXT_EN } from "../../screens/photo/text.en";
import { CHART_PHOTO_TEXT_EN } from "../../screens/chart-photo/text.en";
import { CHART_QUESTION_TEXT_EN } from "../../screens/chart-question/text.en";
import { EMBROIDERY_TEXT_EN } from "../../document";
import { MENU_CUSTOMIZE_TEXT_EN } from "../../screens/menu-customize/text.en";
import { PRINT_DIALOG_TEXT_EN } from "../../screens/print-dialog/text.en";
import { BUYER_COPIES_TEXT_EN } from "../../screens/buyer-copies/text.en";
import { LEAK_CHECK_TEXT_EN } from "../../screens/leak-check/text.en";
import { PHOTO_TOOLS_TEXT_EN } from "../../screens/photo-tools/text.en";
import { PDF_TAB_TEXT_EN } from "../../screens/pdf-tab/text.en";
import { TIMELAPSE_DIALOG_TEXT_EN } from "../../screens/timelapse-dialog/text.en";
import { SHOP_PICTURES_TEXT_EN } from "../../screens/shop-pictures/text.en";
import { OTHER_SIZES_TEXT_EN } from "../../screens/other-sizes/text.en";
import { MY_YARN_TEXT_EN } from "../../screens/my-yarn/text.en";
import { PATTERN_MAKER_TEXT_EN } from "../../screens/pattern-maker/text.en";
import { STORE_DOWNLOAD_TEXT_EN } from "../store-downloads";
import { COMBINE_STRINGS_EN } from "../../app/garments/texts-en";
import { COMBINE_TEXT_EN, FINISHED_TEXT_EN } from "../../screens/pattern-maker/text.en";

/** The shell's English table with the tables of the screens built so far. */
export const SHELL_TABLE_EN: TextTable = overlayTables(
  EN_TABLE,
  COMMAND_TEXT_EN,
  APP_COMMAND_TEXT_EN,
  TABS_TEXT_EN,
  MENU_TEXT_EN,
  STATUS_TEXT_EN,
  BANNER_TEXT_EN,
  PROGRESS_TEXT_EN,
  COMPONENT_TEXT_EN,
  MODE_TEXT_EN,
  OVERLAY_TEXT_EN,
  DOCUMENTS_STRINGS_EN,
  DOCUMENT_DIALOG_TEXT_EN,
  CRASH_TEXT_EN,
  FRAME_TEXT_EN,
  START_TEXT_EN,
  QUIT_TEXT_EN,
  INTAKE_TEXT_EN,
  CHART_IMPORT_STRINGS_EN,
  UPDATE_TEXT_EN,
  ACCOUNT_TEXT_EN,
  SHARE_TEXT_EN,
  REPORT_TEXT_EN,
  PHOTO_SCREEN_TEXT_EN,
  CHART_PHOTO_TEXT_EN,
  CHART_QUESTION_TEXT_EN,
  EMBROIDERY_TEXT_EN,
  MENU_CUSTOMIZE_TEXT_EN,
  PRINT_DIALOG_TEXT_EN,
  BUYER_COPIES_TEXT_EN,
  LEAK_CHECK_TEXT_EN,
  PHOTO_TOOLS_TEXT_EN,
  PDF_TAB_TEXT_EN,
  TIMELAPSE_DIALOG_TEXT_EN,
  SHOP_PICTURES_TEXT_EN,
  OTHER_SIZES_TEXT_EN,
  MY_YARN_TEXT_EN,
  PATTERN_MAKER_TEXT_EN,
  STORE_DOWNLOAD_TEXT_EN,
  COMBINE_STRINGS_EN,
  COMBINE_TEXT_EN,
  FINISHED_TEXT_EN,
);
