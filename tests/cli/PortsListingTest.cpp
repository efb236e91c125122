// skzctl ports: the columns it printed before keep their places, and the port's name (the
// one "Preset.ini" and --port take: COM12 on Windows) comes last.

#include "cli/commands/PortsListing.h"

#include <gtest/gtest.h>

namespace skz::cli {
namespace {

// Two stable names show that they share one CSV cell, parted by a blank.
SerialPortListing LinuxModem() {
    SerialPortListing port;
    port.name = "ttyUSB0";
    port.device = "/dev/ttyUSB0";
    port.stableNames = {"/dev/serial/by-id/usb-Modem-if00", "/dev/serial/by-id/usb-Modem-if01"};
    port.description = "GSM Modem";
    port.manufacturer = "Maker";
    port.serialNumber = "A1";
    port.vendorId = 0x12d1;
    port.productId = 0x1001;
    return port;
}

// Stable names, product id and serial number stay unset to show how absent values print, and the
// vendor id has a leading zero that must survive.
SerialPortListing WindowsModem() {
    SerialPortListing port;
    port.name = "COM12";
    port.device = "\\\\.\\COM12";
    port.description = "USB-модем";
    port.manufacturer = "Maker";
    port.vendorId = 0x0403;
    return port;
}

TEST(PortsListing, CsvKeepsTheColumnsItHadAndAddsThePortNameLast) {
    // Ids are lower-case hexadecimal padded to four digits: 0x0403 prints as 0403. An unset
    // product id gives an empty cell, not 0000. Readers that pick columns by position depend on
    // this order.
    EXPECT_EQ(RenderCsv(PortsRecords({LinuxModem(), WindowsModem()})),
              "device,stable_names,description,manufacturer,vendor_id,product_id,serial_number,"
              "name\n"
              "/dev/ttyUSB0,/dev/serial/by-id/usb-Modem-if00 /dev/serial/by-id/usb-Modem-if01,"
              "GSM Modem,Maker,12d1,1001,A1,ttyUSB0\n"
              "\\\\.\\COM12,,USB-модем,Maker,0403,,,COM12\n");
}

TEST(PortsListing, TextEndsEachPortWithItsName) {
    // Fields without a value keep their line, so the port still prints eight lines.
    EXPECT_EQ(RenderText(PortsRecords({WindowsModem()}), "."),
              "Device                        \\\\.\\COM12\n"
              "Stable names                  \n"
              "Description                   USB-модем\n"
              "Manufacturer                  Maker\n"
              "USB vendor id                 0403\n"
              "USB product id                \n"
              "Serial number                 \n"
              "Port name                     COM12\n");
}

} // namespace
} // namespace skz::cli
