<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>About</name>
    <message>
        <source>Soft information</source>
        <translation>Soft information</translation>
    </message>
    <message>
        <source>Kestrane v0.0.1.2</source>
        <translation>Kestrane v0.0.1.2</translation>
    </message>
</context>
<context>
    <name>Dialog_AboutBORV</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Maker name:</source>
        <translation>Maker name:</translation>
    </message>
    <message>
        <source>Module name:</source>
        <translation>Module name:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Serial number:</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>MAC address:</source>
        <translation>MAC address:</translation>
    </message>
    <message>
        <source>Solfware verious:</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>Calibration date:</source>
        <translation>Calibration date:</translation>
    </message>
    <message>
        <source>Series number:</source>
        <translation>Series number:</translation>
    </message>
    <message>
        <source>Upgrade module version:</source>
        <translation>Upgrade module version:</translation>
    </message>
    <message>
        <source>Mcu version</source>
        <translation>Mcu version</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP Address:</translation>
    </message>
    <message>
        <source>Netmask:</source>
        <translation>Netmask:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Manufacturer:</source>
        <translation>Manufacturer:</translation>
    </message>
    <message>
        <source>Module type:</source>
        <translation>Module type:</translation>
    </message>
    <message>
        <source>Hardware version:</source>
        <translation>Hardware version:</translation>
    </message>
    <message>
        <source>FPGA version:</source>
        <translation>FPGA version:</translation>
    </message>
    <message>
        <source>Solfware version:</source>
        <translation>Solfware version:</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>Date of production:</source>
        <translation>Date of production:</translation>
    </message>
    <message>
        <source>Mcu version:</source>
        <translation>Mcu version:</translation>
    </message>
</context>
<context>
    <name>Dialog_AboutModule</name>
    <message>
        <source>OTDR Module information</source>
        <translation>OTDR Module information</translation>
    </message>
    <message>
        <source>ModuleSN：</source>
        <translation>ModuleSN：</translation>
    </message>
    <message>
        <source>----</source>
        <translation>----</translation>
    </message>
    <message>
        <source>Module verious：</source>
        <translation>Module version：</translation>
    </message>
    <message>
        <source>IP address：</source>
        <translation>IP address：</translation>
    </message>
    <message>
        <source>Network mask：</source>
        <translation>Network mask：</translation>
    </message>
    <message>
        <source>Gateway：</source>
        <translation>Gateway：</translation>
    </message>
    <message>
        <source>Vlanid：</source>
        <translation>Vlanid：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Nothing was read from the module yet: these fields come over the serial link. Connect with &quot;UART&quot; or &quot;UART &amp; TCP/IP&quot; to fill them.</source>
        <translation>Nothing was read from the module yet: these fields come over the serial link. Connect with &quot;UART&quot; or &quot;UART &amp; TCP/IP&quot; to fill them.</translation>
    </message>
</context>
<context>
    <name>Dialog_BORV_MeasureParamSet</name>
    <message>
        <source>Measuring parameters setting</source>
        <translation>Measuring parameters setting</translation>
    </message>
    <message>
        <source>Range distance：</source>
        <translation>Range distance：</translation>
    </message>
    <message>
        <source>Pulse width：</source>
        <translation>Pulse width：</translation>
    </message>
    <message>
        <source>Average mode：</source>
        <translation>Average mode：</translation>
    </message>
    <message>
        <source>Ave. Num</source>
        <translation>Ave. Num</translation>
    </message>
    <message>
        <source>Ave. Time</source>
        <translation>Ave. Time</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Wavelength：</source>
        <translation>Wavelength：</translation>
    </message>
    <message>
        <source>IOR：</source>
        <translation>IOR：</translation>
    </message>
    <message>
        <source>Loss threshold：</source>
        <translation>Loss threshold：</translation>
    </message>
    <message>
        <source>Reflectance Threshold：</source>
        <translation>Reflectance Threshold：</translation>
    </message>
    <message>
        <source>Backscatter Coefficient：</source>
        <translation>Backscatter Coefficient：</translation>
    </message>
    <message>
        <source>End threshold：</source>
        <translation>End threshold：</translation>
    </message>
    <message>
        <source>Measurement accuracy：</source>
        <translation>Measurement accuracy：</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
    <message>
        <source>The range of Reflectance Threshold is -14.00 ~ -70.00</source>
        <translation>The range of Reflectance Threshold is -14.00 ~ -70.00</translation>
    </message>
    <message>
        <source>The range of Backscatter coefficient is -40.00 ~ -90.00</source>
        <translation>The range of Backscatter coefficient is -40.00 ~ -90.00</translation>
    </message>
</context>
<context>
    <name>Dialog_Connect</name>
    <message>
        <source>Connect to OTDR module</source>
        <translation>Connect to OTDR module</translation>
    </message>
    <message>
        <source>Refresh：</source>
        <translation>Refresh：</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Port：</source>
        <translation>Port：</translation>
    </message>
    <message>
        <source>Band rate：</source>
        <translation>Band rate：</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>Data bits：</source>
        <translation>Data bits：</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>Check bits：</source>
        <translation>Check bits：</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Stop bits：</source>
        <translation>Stop bits：</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>1.5</source>
        <translation>1.5</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>Flow ctrl：</source>
        <translation>Flow ctrl：</translation>
    </message>
    <message>
        <source>XOn/XOff</source>
        <translation>XOn/XOff</translation>
    </message>
    <message>
        <source>RTS/CTS</source>
        <translation>RTS/CTS</translation>
    </message>
    <message>
        <source>IP address ：</source>
        <translation>IP address ：</translation>
    </message>
    <message>
        <source>127.0.0.1</source>
        <translation>127.0.0.1</translation>
    </message>
    <message>
        <source> Port ：</source>
        <translation> Port ：</translation>
    </message>
    <message>
        <source>5000</source>
        <translation>5000</translation>
    </message>
    <message>
        <source>6000</source>
        <translation>6000</translation>
    </message>
    <message>
        <source>                              UART</source>
        <translation>                              UART</translation>
    </message>
    <message>
        <source>                             TCP/IP</source>
        <translation>                             TCP/IP</translation>
    </message>
    <message>
        <source>                            USB TMC</source>
        <translation>                            USB TMC</translation>
    </message>
    <message>
        <source>connect</source>
        <translation>connect</translation>
    </message>
    <message>
        <source>disconnect</source>
        <translation>disconnect</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>ERROR!</translation>
    </message>
    <message>
        <source>Unable to open uart port:</source>
        <translation>Unable to open uart port:</translation>
    </message>
    <message>
        <source>Unable to open network port</source>
        <translation>Unable to open network port</translation>
    </message>
    <message>
        <source>Unable to open usb tmc port</source>
        <translation>Unable to open usb tmc port</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>the connection was refused: nothing listens on that port, or it is not the module&apos;s.</source>
        <translation>the connection was refused: nothing listens on that port, or it is not the module&apos;s.</translation>
    </message>
    <message>
        <source>no answer in time: check the address, the cable and any firewall between.</source>
        <translation>no answer in time: check the address, the cable and any firewall between.</translation>
    </message>
    <message>
        <source>the address was not found.</source>
        <translation>the address was not found.</translation>
    </message>
    <message>
        <source>this PC has no network path to that address.</source>
        <translation>this PC has no network path to that address.</translation>
    </message>
    <message>
        <source>the module closed the connection at once.</source>
        <translation>the module closed the connection at once.</translation>
    </message>
    <message>
        <source>the connection could not be made.</source>
        <translation>the connection could not be made.</translation>
    </message>
    <message>
        <source>IP address: empty. An address is four numbers from 0 to 255, such as 192.168.1.10.</source>
        <translation>IP address: empty. An address is four numbers from 0 to 255, such as 192.168.1.10.</translation>
    </message>
    <message>
        <source>IP address &quot;%1&quot; is wrong: an address is four numbers from 0 to 255, such as 192.168.1.10.</source>
        <translation>IP address &quot;%1&quot; is wrong: an address is four numbers from 0 to 255, such as 192.168.1.10.</translation>
    </message>
    <message>
        <source>Port: empty. A port is a number from 1 to 65535.</source>
        <translation>Port: empty. A port is a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>Port &quot;%1&quot; is wrong: a port is a number from 1 to 65535.</source>
        <translation>Port &quot;%1&quot; is wrong: a port is a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>Tried %1, port %2: %3</source>
        <translation>Tried %1, port %2: %3</translation>
    </message>
    <message>
        <source>No USB-TMC device could be opened. On Linux the module is /dev/usbtmcN, and your user needs the right to open it: see &quot;Device access&quot; in the README.</source>
        <translation>No USB-TMC device could be opened. On Linux the module is /dev/usbtmcN, and your user needs the right to open it: see &quot;Device access&quot; in the README.</translation>
    </message>
</context>
<context>
    <name>Dialog_Help</name>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Reset the view:</source>
        <translation>Reset the view:</translation>
    </message>
    <message>
        <source>Double click the left mouse button</source>
        <translation>Double click the left mouse button</translation>
    </message>
    <message>
        <source>Box to choose amplification:</source>
        <translation>Box to choose amplification:</translation>
    </message>
    <message>
        <source>Right mouse click drag</source>
        <translation>Right mouse click drag</translation>
    </message>
    <message>
        <source>Lateral magnification:</source>
        <translation>Lateral magnification:</translation>
    </message>
    <message>
        <source>ctrl + mouse wheel</source>
        <translation>ctrl + mouse wheel</translation>
    </message>
    <message>
        <source>Longitudinal magnification:</source>
        <translation>Longitudinal magnification:</translation>
    </message>
    <message>
        <source>mouse wheel</source>
        <translation>mouse wheel</translation>
    </message>
</context>
<context>
    <name>Dialog_SelectModule</name>
    <message>
        <source>Select protocol:</source>
        <translation>Select protocol:</translation>
    </message>
    <message>
        <source>Protocol A</source>
        <translation>Protocol A</translation>
    </message>
    <message>
        <source>Protocol B</source>
        <translation>Protocol B</translation>
    </message>
    <message>
        <source>Protocol C</source>
        <translation>Protocol C</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>Select protocol</source>
        <translation>Select protocol</translation>
    </message>
</context>
<context>
    <name>Dialog_Testmode</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Test mode:</source>
        <translation>Test mode:</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Circulation</source>
        <translation>Circulation</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Serial number:</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>Automatically save:</source>
        <translation>Automatically save:</translation>
    </message>
    <message>
        <source>Measured interval:</source>
        <translation>Measured interval:</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>Sec</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Null filenames are disallowed</source>
        <translation>Null filenames are disallowed</translation>
    </message>
    <message>
        <source>Special characters are disallowed for file names</source>
        <translation>Special characters are disallowed for file names</translation>
    </message>
</context>
<context>
    <name>Dialog_Wait</name>
    <message>
        <source>Please Wait...</source>
        <translation>Please Wait...</translation>
    </message>
    <message>
        <source>waiting...</source>
        <translation>waiting...</translation>
    </message>
    <message>
        <source>Waiting for the OTDR module to reset IP...</source>
        <translation>Waiting for the OTDR module to reset IP...</translation>
    </message>
    <message>
        <source>Waiting for the OTDR module to update...</source>
        <translation>Waiting for the OTDR module to update...</translation>
    </message>
    <message>
        <source>Waiting for disconnection...</source>
        <translation>Waiting for disconnection...</translation>
    </message>
    <message>
        <source>Waiting for switching OTDR Module...</source>
        <translation>Waiting for switching OTDR Module...</translation>
    </message>
    <message>
        <source>OTDR module update failed</source>
        <translation>OTDR module update failed</translation>
    </message>
    <message>
        <source>Reconnect the OTDR module failed!</source>
        <translation>Reconnect the OTDR module failed!</translation>
    </message>
    <message>
        <source>Disconnect the OTDR module successfully!</source>
        <translation>Disconnect the OTDR module successfully!</translation>
    </message>
    <message>
        <source>Reconnect the OTDR module successfully!</source>
        <translation>Reconnect the OTDR module successfully!</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>ERROR!</translation>
    </message>
    <message>
        <source>Unable to open network port</source>
        <translation>Unable to open network port</translation>
    </message>
    <message>
        <source>OTDR module update successfully!
update verious from </source>
        <translation>OTDR module updated successfully!
version from </translation>
    </message>
    <message>
        <source> to </source>
        <translation> to </translation>
    </message>
    <message>
        <source>OTDR module update failed!
update verious from </source>
        <translation>OTDR module update failed!
version from </translation>
    </message>
    <message>
        <source>Sending the update file to the OTDR module at %1...</source>
        <translation>Sending the update file to the OTDR module at %1...</translation>
    </message>
    <message>
        <source>The OTDR module took the new IP address %1,
but this computer cannot reach it over TCP/IP. The serial link stays connected.</source>
        <translation>The OTDR module took the new IP address %1,
but this computer cannot reach it over TCP/IP. The serial link stays connected.</translation>
    </message>
    <message>
        <source>This computer cannot reach the OTDR module at %1 over TCP/IP.
The serial link stays connected.</source>
        <translation>This computer cannot reach the OTDR module at %1 over TCP/IP.
The serial link stays connected.</translation>
    </message>
</context>
<context>
    <name>FileStore</name>
    <message>
        <source>cannot be read from disk</source>
        <translation>cannot be read from disk</translation>
    </message>
    <message>
        <source>not an SOR file</source>
        <translation>not an SOR file</translation>
    </message>
    <message>
        <source>an SR-4731 version 1 file, which this program does not read</source>
        <translation>an SR-4731 version 1 file, which this program does not read</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>the file is cut short: %1 holds %2 of its %3 bytes</source>
        <translation>the file is cut short: %1 holds %2 of its %3 bytes</translation>
    </message>
    <message>
        <source>the file is cut short: %1 holds %2 of its %3 points</source>
        <translation>the file is cut short: %1 holds %2 of its %3 points</translation>
    </message>
    <message>
        <source>The checksum of %1 does not match its contents (stored %2, computed %3): the file may be damaged. It is shown as read.</source>
        <translation>The checksum of %1 does not match its contents (stored %2, computed %3): the file may be damaged. It is shown as read.</translation>
    </message>
    <message>
        <source>The checksum of the result file received from the module does not match its contents (stored %1, computed %2): the file may be damaged. It is shown as read.</source>
        <translation>The checksum of the result file received from the module does not match its contents (stored %1, computed %2): the file may be damaged. It is shown as read.</translation>
    </message>
    <message>
        <source>Cannot save %1</source>
        <translation>Cannot save %1</translation>
    </message>
    <message>
        <source>open file</source>
        <translation>open file</translation>
    </message>
    <message>
        <source>all file(*.*)</source>
        <translation>all file(*.*)</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>(*.sor*)</source>
        <translation>(*.sor*)</translation>
    </message>
    <message>
        <source>updata file(*.bin*)</source>
        <translation>update file(*.bin*)</translation>
    </message>
    <message>
        <source>the TFTP client could not be started</source>
        <translation>the TFTP client could not be started</translation>
    </message>
    <message>
        <source>the TFTP client gave no result</source>
        <translation>the TFTP client gave no result</translation>
    </message>
</context>
<context>
    <name>IP_Config</name>
    <message>
        <source>Configure IP</source>
        <translation>Configure IP</translation>
    </message>
    <message>
        <source>   IP address：</source>
        <translation>   IP address：</translation>
    </message>
    <message>
        <source>  Network mask：</source>
        <translation>  Network mask：</translation>
    </message>
    <message>
        <source>  Gateway：</source>
        <translation>  Gateway：</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
    <message>
        <source>The IP address is incomplete.</source>
        <translation>The IP address is incomplete.</translation>
    </message>
    <message>
        <source>The network mask is incomplete.</source>
        <translation>The network mask is incomplete.</translation>
    </message>
    <message>
        <source>The gateway is incomplete.</source>
        <translation>The gateway is incomplete.</translation>
    </message>
</context>
<context>
    <name>MeasureParamsSet</name>
    <message>
        <source>Measuring parameters setting</source>
        <translation>Measuring parameters setting</translation>
    </message>
    <message>
        <source>Range distance：</source>
        <translation>Range distance：</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Pulse width：</source>
        <translation>Pulse width：</translation>
    </message>
    <message>
        <source>Measuring time：</source>
        <translation>Measuring time：</translation>
    </message>
    <message>
        <source>15s</source>
        <translation>15s</translation>
    </message>
    <message>
        <source>30s</source>
        <translation>30s</translation>
    </message>
    <message>
        <source>60s</source>
        <translation>60s</translation>
    </message>
    <message>
        <source>90s</source>
        <translation>90s</translation>
    </message>
    <message>
        <source>120s</source>
        <translation>120s</translation>
    </message>
    <message>
        <source>180s</source>
        <translation>180s</translation>
    </message>
    <message>
        <source>Wavelength：</source>
        <translation>Wavelength：</translation>
    </message>
    <message>
        <source>Measuring mode：</source>
        <translation>Measuring mode：</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Real time</source>
        <translation>Real time</translation>
    </message>
    <message>
        <source>IOR：</source>
        <translation>IOR：</translation>
    </message>
    <message>
        <source>Backscatter Coefficient：</source>
        <translation>Backscatter Coefficient：</translation>
    </message>
    <message>
        <source>Loss threshold：</source>
        <translation>Loss threshold：</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;0.00 = Auto Set &lt;/p&gt;&lt;p&gt;0.01 ~ 9.99&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;0.00 = Auto Set &lt;/p&gt;&lt;p&gt;0.01 ~ 9.99&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Reflectance Threshold：</source>
        <translation>Reflectance Threshold：</translation>
    </message>
    <message>
        <source>Ghost：</source>
        <translation>Ghost：</translation>
    </message>
    <message>
        <source>Not check</source>
        <translation>Not check</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>End threshold：</source>
        <translation>End threshold：</translation>
    </message>
    <message>
        <source>Measurement accuracy：</source>
        <translation>Measurement accuracy：</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
    <message>
        <source>The range of Reflectance Threshold is -10.00 ~ -80.00</source>
        <translation>The range of Reflectance Threshold is -10.00 ~ -80.00</translation>
    </message>
    <message>
        <source>The range of Backscatter coefficient is -40.00 ~ -100.00</source>
        <translation>The range of Backscatter coefficient is -40.00 ~ -100.00</translation>
    </message>
</context>
<context>
    <name>QTmodule</name>
    <message>
        <source>Auto-save failed: %1</source>
        <translation>Auto-save failed: %1</translation>
    </message>
    <message>
        <source>No file for this cycle: %1</source>
        <translation>No file for this cycle: %1</translation>
    </message>
    <message>
        <source>Kestrane</source>
        <translation>Kestrane</translation>
    </message>
    <message>
        <source>通讯收发</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>SOR</source>
        <translation>SOR</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>量程：</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>波长：</source>
        <translation>Wavelength:</translation>
    </message>
    <message>
        <source>显示脉宽：</source>
        <translation>Displayed pulse width:</translation>
    </message>
    <message>
        <source>实际脉宽：</source>
        <translation>Actual pulse width:</translation>
    </message>
    <message>
        <source>平均时间：</source>
        <translation>Averaging time:</translation>
    </message>
    <message>
        <source>停止测量时已运行时间：</source>
        <translation>Time run when stopped:</translation>
    </message>
    <message>
        <source>总点数：</source>
        <translation>Total points:</translation>
    </message>
    <message>
        <source>起始功率：</source>
        <translation>Start power:</translation>
    </message>
    <message>
        <source>保存时间：</source>
        <translation>Time saved:</translation>
    </message>
    <message>
        <source>SOR文件版本号：</source>
        <translation>SOR file version:</translation>
    </message>
    <message>
        <source>折射率：</source>
        <translation>Refractive index:</translation>
    </message>
    <message>
        <source>回散系数：</source>
        <translation>Backscatter coefficient:</translation>
    </message>
    <message>
        <source>非反射门限：</source>
        <translation>Non-reflective threshold:</translation>
    </message>
    <message>
        <source>反射门限：</source>
        <translation>Reflective threshold:</translation>
    </message>
    <message>
        <source>结束门限：</source>
        <translation>End threshold:</translation>
    </message>
    <message>
        <source>点间距：</source>
        <translation>Point spacing:</translation>
    </message>
    <message>
        <source>语言：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>长度单位：</source>
        <translation>Length unit:</translation>
    </message>
    <message>
        <source>事件个数：</source>
        <translation>Number of events:</translation>
    </message>
    <message>
        <source>结束事件序号：</source>
        <translation>End event number:</translation>
    </message>
    <message>
        <source>总损耗：</source>
        <translation>Total loss:</translation>
    </message>
    <message>
        <source>全局衰减系数：</source>
        <translation>Overall attenuation coefficient:</translation>
    </message>
    <message>
        <source>光纤长度：</source>
        <translation>Fiber length:</translation>
    </message>
    <message>
        <source>鬼影个数：</source>
        <translation>Number of ghosts:</translation>
    </message>
    <message>
        <source>鬼影起始：</source>
        <translation>Ghost start:</translation>
    </message>
    <message>
        <source>鬼影类型：</source>
        <translation>Ghost type:</translation>
    </message>
    <message>
        <source>光缆标识：</source>
        <translation>Cable ID:</translation>
    </message>
    <message>
        <source>光纤标识：</source>
        <translation>Fiber ID:</translation>
    </message>
    <message>
        <source>始端位置A:</source>
        <translation>Start location A:</translation>
    </message>
    <message>
        <source>终端位置B:</source>
        <translation>End location B:</translation>
    </message>
    <message>
        <source>厂商：</source>
        <translation>Supplier:</translation>
    </message>
    <message>
        <source>模块型号：</source>
        <translation>Module model:</translation>
    </message>
    <message>
        <source>模块序列号：</source>
        <translation>Module serial number:</translation>
    </message>
    <message>
        <source>模块软件版本号：</source>
        <translation>Module software version:</translation>
    </message>
    <message>
        <source>模块算法版本号：</source>
        <translation>Module algorithm version:</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>NO.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Dis./Len.(km)</source>
        <translation>Dis./Len.(km)</translation>
    </message>
    <message>
        <source>Loss（dB）</source>
        <translation>Loss（dB）</translation>
    </message>
    <message>
        <source>Ref.（dB）</source>
        <translation>Ref.（dB）</translation>
    </message>
    <message>
        <source>Atten.(dB/km)</source>
        <translation>Atten.(dB/km)</translation>
    </message>
    <message>
        <source>C.Loss(dB)</source>
        <translation>C.Loss(dB)</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>OTDR</source>
        <translation>OTDR</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>START</source>
        <translation>START</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SAVE</translation>
    </message>
    <message>
        <source>Connect
module</source>
        <translation>Connect
module</translation>
    </message>
    <message>
        <source>Range distance</source>
        <translation>Range distance</translation>
    </message>
    <message>
        <source>Pulse width</source>
        <translation>Pulse width</translation>
    </message>
    <message>
        <source>Measuring time</source>
        <translation>Measuring time</translation>
    </message>
    <message>
        <source>Wavelength</source>
        <translation>Wavelength</translation>
    </message>
    <message>
        <source>Measuring mode</source>
        <translation>Measuring mode</translation>
    </message>
    <message>
        <source>IOR</source>
        <translation>IOR</translation>
    </message>
    <message>
        <source>Loss threshold</source>
        <translation>Loss threshold</translation>
    </message>
    <message>
        <source>Ref. threshold</source>
        <translation>Ref. threshold</translation>
    </message>
    <message>
        <source>Scatter coefficient</source>
        <translation>Scatter coefficient</translation>
    </message>
    <message>
        <source>End threshold</source>
        <translation>End threshold</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>Ghost</source>
        <translation>Ghost</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Fiber Length</source>
        <translation>Fiber Length</translation>
    </message>
    <message>
        <source>Total Loss</source>
        <translation>Total Loss</translation>
    </message>
    <message>
        <source>Measuring data</source>
        <translation>Measuring date</translation>
    </message>
    <message>
        <source>A-B Dis.</source>
        <translation>A-B Dis.</translation>
    </message>
    <message>
        <source>A-B Atten.</source>
        <translation>A-B Atten.</translation>
    </message>
    <message>
        <source>A-B (dB/km)</source>
        <translation>A-B (dB/km)</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>2</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>2</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Command panel</source>
        <translation>Command panel</translation>
    </message>
    <message>
        <source>IP config</source>
        <translation>IP config</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Updata OTDR module</source>
        <translation>Update OTDR module</translation>
    </message>
    <message>
        <source>About OTDR module</source>
        <translation>About OTDR module</translation>
    </message>
    <message>
        <source>Connect to...</source>
        <translation>Connect to...</translation>
    </message>
    <message>
        <source>Select protocol</source>
        <translation>Select protocol</translation>
    </message>
    <message>
        <source>Test mode</source>
        <translation>Test mode</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>Effective after restart</source>
        <translation>Effective after restart</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>USB mode</source>
        <translation>USB mode</translation>
    </message>
    <message>
        <source>测量设置</source>
        <translation>Measurement settings</translation>
    </message>
    <message>
        <source>开始/停止测量</source>
        <translation>Start/stop measurement</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>设置模式/查询模式</source>
        <translation>Set or get</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Get</translation>
    </message>
    <message>
        <source>设置/查询当前波长</source>
        <translation>Set/query the current wavelength</translation>
    </message>
    <message>
        <source>1310nm</source>
        <translation>1310nm</translation>
    </message>
    <message>
        <source>1550nm</source>
        <translation>1550nm</translation>
    </message>
    <message>
        <source>设置/查询平均模式</source>
        <translation>Set/query the averaging mode</translation>
    </message>
    <message>
        <source>平均次数</source>
        <translation>Average count</translation>
    </message>
    <message>
        <source>平均时间</source>
        <translation>Average time</translation>
    </message>
    <message>
        <source>自动设置</source>
        <translation>Auto set</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;平均次数&lt;/p&gt;&lt;p&gt;范围1~9999&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Average count&lt;/p&gt;&lt;p&gt;Range 1~9999&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>设置/查询测量参数</source>
        <translation>Set/query the measuring parameters</translation>
    </message>
    <message>
        <source>Distance range mode</source>
        <translation>Distance range mode</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Distance range</source>
        <translation>Distance range</translation>
    </message>
    <message>
        <source>5km</source>
        <translation>5km</translation>
    </message>
    <message>
        <source>10km</source>
        <translation>10km</translation>
    </message>
    <message>
        <source>25km</source>
        <translation>25km</translation>
    </message>
    <message>
        <source>50km</source>
        <translation>50km</translation>
    </message>
    <message>
        <source>100km</source>
        <translation>100km</translation>
    </message>
    <message>
        <source>200km</source>
        <translation>200km</translation>
    </message>
    <message>
        <source>250km</source>
        <translation>250km</translation>
    </message>
    <message>
        <source>400km</source>
        <translation>400km</translation>
    </message>
    <message>
        <source>Pulse width mode</source>
        <translation>Pulse width mode</translation>
    </message>
    <message>
        <source>10ns</source>
        <translation>10ns</translation>
    </message>
    <message>
        <source>30ns</source>
        <translation>30ns</translation>
    </message>
    <message>
        <source>100ns</source>
        <translation>100ns</translation>
    </message>
    <message>
        <source>300ns</source>
        <translation>300ns</translation>
    </message>
    <message>
        <source>1us</source>
        <translation>1us</translation>
    </message>
    <message>
        <source>3us</source>
        <translation>3us</translation>
    </message>
    <message>
        <source>10us</source>
        <translation>10us</translation>
    </message>
    <message>
        <source>20us</source>
        <translation>20us</translation>
    </message>
    <message>
        <source>Sampling mode</source>
        <translation>Sampling mode</translation>
    </message>
    <message>
        <source>标准精度</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>高精度</source>
        <translation>High</translation>
    </message>
    <message>
        <source>设置/查询线性近似方法</source>
        <translation>Set/query the linear approximation method</translation>
    </message>
    <message>
        <source>2PA</source>
        <translation>2PA</translation>
    </message>
    <message>
        <source>LSA</source>
        <translation>LSA</translation>
    </message>
    <message>
        <source>设置/查询熔接损耗阈值</source>
        <translation>Set/query the splice loss threshold</translation>
    </message>
    <message>
        <source>范围0.01~9.99，精度0.01dB</source>
        <translation>Range 0.01~9.99, resolution 0.01dB</translation>
    </message>
    <message>
        <source>设置/查询反射阈值</source>
        <translation>Set/query the reflectance threshold</translation>
    </message>
    <message>
        <source>范围-70~-14，精度0.1dB</source>
        <translation>Range -70~-14, resolution 0.1dB</translation>
    </message>
    <message>
        <source>设置/查询结束阈值</source>
        <translation>Set/query the end threshold</translation>
    </message>
    <message>
        <source>范围1~99，精度1dB</source>
        <translation>Range 1~99, resolution 1dB</translation>
    </message>
    <message>
        <source>设置/查询折射率</source>
        <translation>Set/query the refractive index</translation>
    </message>
    <message>
        <source>范围1.400000~1.699999</source>
        <translation>Range 1.400000~1.699999</translation>
    </message>
    <message>
        <source>设置/查询散射系数</source>
        <translation>Set/query the backscatter coefficient</translation>
    </message>
    <message>
        <source>范围-90.00~-40.00，精度0.01dB</source>
        <translation>Range -90.00~-40.00, resolution 0.01dB</translation>
    </message>
    <message>
        <source>查询采样点数和点间距</source>
        <translation>Query the sample count and point spacing</translation>
    </message>
    <message>
        <source>- -</source>
        <translation>- -</translation>
    </message>
    <message>
        <source>文件设置</source>
        <translation>File settings</translation>
    </message>
    <message>
        <source>设置/查询SOR包含的存储内容</source>
        <translation>Set/query what the SOR file stores</translation>
    </message>
    <message>
        <source>只存储事件数据</source>
        <translation>Event data only</translation>
    </message>
    <message>
        <source>只存储波形数据</source>
        <translation>Trace data only</translation>
    </message>
    <message>
        <source>事件和波形数据都存储</source>
        <translation>Event and trace data</translation>
    </message>
    <message>
        <source>获取SOR文件</source>
        <translation>Get the SOR file</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>Data flag</source>
        <translation>Data flag</translation>
    </message>
    <message>
        <source>BC(Installation)</source>
        <translation>BC(Installation)</translation>
    </message>
    <message>
        <source>RC(Repair)</source>
        <translation>RC(Repair)</translation>
    </message>
    <message>
        <source>OT(Other)</source>
        <translation>OT(Other)</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>设置/查询当前日期，时间以及全球时差</source>
        <translation>Set/query the current date, time and time zone</translation>
    </message>
    <message>
        <source>年月日</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>时分秒</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>H:mm:ss</source>
        <translation>H:mm:ss</translation>
    </message>
    <message>
        <source>时区</source>
        <translation>Time zone</translation>
    </message>
    <message>
        <source>设置/查询网络参数</source>
        <translation>Set/query the network parameters</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>192.168.1.0</source>
        <translation>192.168.1.0</translation>
    </message>
    <message>
        <source>Port number</source>
        <translation>Port number</translation>
    </message>
    <message>
        <source>8888</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>8888</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>Netmask</translation>
    </message>
    <message>
        <source>255.255.255.0</source>
        <translation>255.255.255.0</translation>
    </message>
    <message>
        <source>Geteway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>192.168.0.1</source>
        <translation>192.168.0.1</translation>
    </message>
    <message>
        <source>获取OTDR模块的系统信息</source>
        <translation>Get the OTDR module&apos;s system information</translation>
    </message>
    <message>
        <source>设置/查询TCP连接超时事件</source>
        <translation>Set/query the TCP connection timeout</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;TCP连接超时时间&lt;/p&gt;&lt;p&gt;范围1~7200秒&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;TCP connection timeout&lt;/p&gt;&lt;p&gt;Range 1~7200 s&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>测量结果</source>
        <translation>Measurement results</translation>
    </message>
    <message>
        <source>读取自动测量结果</source>
        <translation>Read the automatic measurement results</translation>
    </message>
    <message>
        <source>读取波形数据</source>
        <translation>Read the trace data</translation>
    </message>
    <message>
        <source>读起始数据所在距离</source>
        <translation>Distance of the first point to read</translation>
    </message>
    <message>
        <source>读结束数据所在距离</source>
        <translation>Distance of the last point to read</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;读取时的间隔点数&lt;/p&gt;&lt;p&gt;0：全部读取。1：跳一个&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Points skipped between reads&lt;/p&gt;&lt;p&gt;0: read all. 1: skip one&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>可选参数个数</source>
        <translation>Number of optional parameters</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>读取当前平均次数和时间</source>
        <translation>Read the current average count and time</translation>
    </message>
    <message>
        <source>读取事件</source>
        <translation>Read events</translation>
    </message>
    <message>
        <source>事件序号</source>
        <translation>Event number</translation>
    </message>
    <message>
        <source>5点法计算损耗</source>
        <translation>Loss by the 5-point method</translation>
    </message>
    <message>
        <source>计算反射率</source>
        <translation>Calculate reflectance</translation>
    </message>
    <message>
        <source>事件起始位置。单位米</source>
        <translation>Event start position, in m</translation>
    </message>
    <message>
        <source>峰顶位置，单位米</source>
        <translation>Peak position, in m</translation>
    </message>
    <message>
        <source>2点法计算损耗</source>
        <translation>Loss by the 2-point method</translation>
    </message>
    <message>
        <source>位置1.单位米</source>
        <translation>Position 1, in m</translation>
    </message>
    <message>
        <source>位置2.单位米</source>
        <translation>Position 2, in m</translation>
    </message>
    <message>
        <source>计算（X1-X2）总损耗</source>
        <translation>Total loss over (X1-X2)</translation>
    </message>
    <message>
        <source>设置UOD长度（限SOR）</source>
        <translation>Set the UOD length (SOR only)</translation>
    </message>
    <message>
        <source>单位米</source>
        <translation>In m</translation>
    </message>
    <message>
        <source>事件位置，单位米</source>
        <translation>Event position, in m</translation>
    </message>
    <message>
        <source>位置4.单位米</source>
        <translation>Position 4, in m</translation>
    </message>
    <message>
        <source>位置3.单位米</source>
        <translation>Position 3, in m</translation>
    </message>
    <message>
        <source>状态读取</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>读取模块当前状态</source>
        <translation>Read the module&apos;s current status</translation>
    </message>
    <message>
        <source>读取上次失败情况的错误代码</source>
        <translation>Read the error code of the last failure</translation>
    </message>
    <message>
        <source>测量中查询当前是否有波形生成</source>
        <translation>Ask during a measurement whether a trace is ready</translation>
    </message>
    <message>
        <source>内部协议</source>
        <translation>Internal protocol</translation>
    </message>
    <message>
        <source>设置/查询采样参数</source>
        <translation>Set/query the sampling parameters</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;采样点数：单相位，跳点时为实际采样点数，保持4的倍数&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Sample count: single phase; with skipping, the actual sample count; a multiple of 4&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;脉冲间隔&lt;/p&gt;&lt;p&gt;0~65535us&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Pulse interval&lt;/p&gt;&lt;p&gt;0~65535us&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>累加计数</source>
        <translation>Accumulation count</translation>
    </message>
    <message>
        <source>插点倍数</source>
        <translation>Interpolation factor</translation>
    </message>
    <message>
        <source>1</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>1</translation>
    </message>
    <message>
        <source>4</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>4</translation>
    </message>
    <message>
        <source>8</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>8</translation>
    </message>
    <message>
        <source>16</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>16</translation>
    </message>
    <message>
        <source>32</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>32</translation>
    </message>
    <message>
        <source>64</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>64</translation>
    </message>
    <message>
        <source>跳点倍数</source>
        <translation>Skip factor</translation>
    </message>
    <message>
        <source>脉宽选择：自己真实脉宽</source>
        <translation>Pulse width: the actual pulse width</translation>
    </message>
    <message>
        <source>6</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>6</translation>
    </message>
    <message>
        <source>12</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>12</translation>
    </message>
    <message>
        <source>25</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>25</translation>
    </message>
    <message>
        <source>50</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>50</translation>
    </message>
    <message>
        <source>100</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>100</translation>
    </message>
    <message>
        <source>200</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>200</translation>
    </message>
    <message>
        <source>400</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>400</translation>
    </message>
    <message>
        <source>800</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>800</translation>
    </message>
    <message>
        <source>1600</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>1600</translation>
    </message>
    <message>
        <source>3200</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>3200</translation>
    </message>
    <message>
        <source>6400</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>6400</translation>
    </message>
    <message>
        <source>12800</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>12800</translation>
    </message>
    <message>
        <source>25600</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>25600</translation>
    </message>
    <message>
        <source>设置/查询APD偏压/LD电压</source>
        <translation>Set/query the APD bias/LD voltage</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;偏压参数，默认38V.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Bias voltage, default 38V.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>驱动电压</source>
        <translation>Drive voltage</translation>
    </message>
    <message>
        <source>设置信号链路</source>
        <translation>Set the signal chain</translation>
    </message>
    <message>
        <source>短盲区链路时忽略后两个参数</source>
        <translation>The short dead-zone chain ignores the last two parameters</translation>
    </message>
    <message>
        <source>短盲区链路</source>
        <translation>Short dead zone</translation>
    </message>
    <message>
        <source>大盲区链路</source>
        <translation>Long dead zone</translation>
    </message>
    <message>
        <source>大盲区链路第一级REF选择</source>
        <translation>First-stage REF of the long dead-zone chain</translation>
    </message>
    <message>
        <source>4.7K</source>
        <translation>4.7K</translation>
    </message>
    <message>
        <source>47K</source>
        <translation>47K</translation>
    </message>
    <message>
        <source>470K</source>
        <translation>470K</translation>
    </message>
    <message>
        <source>1K</source>
        <translation>1K</translation>
    </message>
    <message>
        <source>第二级放大倍数选择</source>
        <translation>Second-stage gain</translation>
    </message>
    <message>
        <source>1.6倍</source>
        <translation>1.6x</translation>
    </message>
    <message>
        <source>4倍</source>
        <translation>4x</translation>
    </message>
    <message>
        <source>读取电压数据</source>
        <translation>Read voltage data</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>复位整个模块，此条命令不回复</source>
        <translation>Reset the whole module; this command gets no answer</translation>
    </message>
    <message>
        <source>获取OTDR模块自测结果</source>
        <translation>Get the OTDR module&apos;s self-test result</translation>
    </message>
    <message>
        <source>切换OTDR模块的工作模式，复位后有效</source>
        <translation>Switch the OTDR module&apos;s working mode; effective after a reset</translation>
    </message>
    <message>
        <source>OTDR模式</source>
        <translation>OTDR mode</translation>
    </message>
    <message>
        <source>下载升级模式</source>
        <translation>Download and upgrade mode</translation>
    </message>
    <message>
        <source>下载升级程序，复位后有效</source>
        <translation>Download an upgrade program; effective after a reset</translation>
    </message>
    <message>
        <source>升级数据</source>
        <translation>Upgrade data</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>配置测量参数并启动</source>
        <translation>Configure the measuring parameters and start</translation>
    </message>
    <message>
        <source>控制部分：</source>
        <translation>Control:</translation>
    </message>
    <message>
        <source>OTDR模式：空闲</source>
        <translation>OTDR mode: idle</translation>
    </message>
    <message>
        <source>OTDR模式：平均</source>
        <translation>OTDR mode: average</translation>
    </message>
    <message>
        <source>OTDR模式：实时</source>
        <translation>OTDR mode: real time</translation>
    </message>
    <message>
        <source>OTDR优化模式</source>
        <translation>OTDR optimized mode</translation>
    </message>
    <message>
        <source>禁止数据刷新</source>
        <translation>Data refresh off</translation>
    </message>
    <message>
        <source>使能数据刷新</source>
        <translation>Data refresh on</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定已经使能数据刷新的平均模式的刷新周期， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;以及实时模式的测量时间，单位为 ms。当处于平 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;均模式并且禁止数据刷新时，该值无效。刷新周 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;期必须大于 1000ms，不可超过 5s，并且必须是 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;200ms 的整数倍。如果小于 1000，则 OTDR 模块自 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Uint32&lt;/span&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:8.99998pt; color:#000000;&quot;&gt;11 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;动改为 1000；如果超过 5s，则 OTDR 模块自动改 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;为 5s；如果不是 200 的整数倍，则 OTDR 模块自动 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;向上改为 200 的整数倍，即如果设置为 700，则结 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;果是 1000；如果设置为 1050，则结果为 1200；如 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;果设置为 5500，则结果为 5000。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;刷新次数的计算：如果设置了刷新周期为 2000ms， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;测试时间为 15s，则 15000/2000 = 7.5，如果刷 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;新 7 次，共需时 14s，那么最后只剩下 1s，时间 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;短于一个刷新周期，有可能会引发实时性的错误。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;所以 OTDR 只刷新 6 次，最后一次上传的数据就不 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;是刷新数据了，而是全部测试时间里获得的数据。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;而如果设置刷新周期为 1000ms，测试时间为 15s， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;则 15000/1000 = 15，将会刷新 14 次，最后一次 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;上传全部数据。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;也就是：刷新次数=(int)(测试时间/刷新周期)-1 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;注：第一次刷新时由于要获取数据，所以其时间 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;间隔要长于刷新周期，其后的时间间隔就等于刷 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;新周期了&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Sets the refresh period, in ms, of average mode with data refresh on, and the&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;measuring time of real-time mode. In average mode with data refresh off the&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;value has no effect. The refresh period must be at least 1000ms, at most 5s,&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;and a multiple of 200ms. Below 1000 the OTDR module changes it to 1000;&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Uint32&lt;/span&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:8.99998pt; color:#000000;&quot;&gt;11 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;above 5s, to 5s; when it is not a multiple of 200, the module rounds it up&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;to one: 700 gives 1000, 1050 gives 1200, 5500 gives 5000.&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Number of refreshes: with a refresh period of 2000ms and a test time of 15s,&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;15000/2000 = 7.5; 7 refreshes would take 14s, leaving only 1s, less than&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;one refresh period, which could cause a real-time error. So the OTDR&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;refreshes only 6 times, and the last upload is not refresh data but the data&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;gathered over the whole test time. With a refresh period of 1000ms and a&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;test time of 15s, 15000/1000 = 15: 14 refreshes, and the last upload&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;carries all the data.&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;That is: refreshes = (int)(test time / refresh period) - 1&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Note: the first refresh has to gather data, so its interval is longer&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;than the refresh period; the later intervals equal the refresh&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;period.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>状态部分：</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定当前测试波长，10 进制编码。根据硬件，支 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;持以下波长：单模 1310，1550，1625 等，详见备 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;注。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Sets the current test wavelength as a decimal number. Depending on the&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;hardware these wavelengths are supported: single mode 1310, 1550, 1625 and&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;others; see the notes.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定当前测试量程，单位为 m。如测量 30km，则 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;其值为 30000。当其值设定为 0 时，表明使用自动 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;测试，此时测试脉宽无须设定。&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;如果用户设定其他量程长度，则 OTDR 模块会向上 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;修改为默认的量程选项。例如，当用户设定量程 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;为 20000 时，即用户希望量程为 20km，但 OTDR &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;并不支持该量程，此时会自动调整为 30km。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Sets the current test range in m. For a 30km measurement the&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;value is 30000. A value of 0 selects automatic testing;&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;the pulse width then need not be set.&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;When the user sets another range length, the OTDR module rounds it up&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;to the next default range. For example, when the user sets&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;20000, a range of 20km, which the OTDR&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;does not support, it is changed to 30km.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>0km</source>
        <translation>0km</translation>
    </message>
    <message>
        <source>1km</source>
        <translation>1km</translation>
    </message>
    <message>
        <source>30km</source>
        <translation>30km</translation>
    </message>
    <message>
        <source>60km</source>
        <translation>60km</translation>
    </message>
    <message>
        <source>180km</source>
        <translation>180km</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定当前测试脉宽，单位为 ns。如脉宽为 2.56us， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;则其值为 2560。当测试量程为 0 时使用自动测试， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;该值无须设定。&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;脉宽必须和量程关联起来，一个量程并不是允许 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;使用所有的脉宽。&lt;/span&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Sets the current test pulse width in ns. For a pulse width of 2.56us&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;the value is 2560. With a test range of 0 automatic testing is used&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;and this value need not be set.&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;The pulse width must match the range: not every pulse width is&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;allowed with every range.&lt;/span&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>5ns</source>
        <translation>5ns</translation>
    </message>
    <message>
        <source>20ns</source>
        <translation>20ns</translation>
    </message>
    <message>
        <source>40ns</source>
        <translation>40ns</translation>
    </message>
    <message>
        <source>80ns</source>
        <translation>80ns</translation>
    </message>
    <message>
        <source>160ns</source>
        <translation>160ns</translation>
    </message>
    <message>
        <source>320ns</source>
        <translation>320ns</translation>
    </message>
    <message>
        <source>640ns</source>
        <translation>640ns</translation>
    </message>
    <message>
        <source>1.28us</source>
        <translation>1.28us</translation>
    </message>
    <message>
        <source>2.56us</source>
        <translation>2.56us</translation>
    </message>
    <message>
        <source>5.12us</source>
        <translation>5.12us</translation>
    </message>
    <message>
        <source>10.24us</source>
        <translation>10.24us</translation>
    </message>
    <message>
        <source>20.48us</source>
        <translation>20.48us</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定平均模式测量时间，单位为 ms。如时长为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;15s，则其值为 15000。如果长于 180s(3min)，则 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;被截取为 180s；如果短于 1000ms，则被截取为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1000ms，并且必须保证大于刷新周期，同时是 1000 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;的整数倍。如果小于刷新周期，则被自动修改为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;刷新周期；如果不是 1000 的整数倍，则向上取为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1000 的整数倍。例如当设置为 1500 时，则自动改 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;为 2000 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;如果 OTDR 测量模式设为实时模式，则该值不起作 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;用。实时模式的刷新周期，同时也是它的测量时 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;间，使用的是上面的刷新周期的值。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Sets the measuring time of average mode in ms. For a duration of&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;15s the value is 15000. Longer than 180s (3min) is&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;cut to 180s; shorter than 1000ms is raised to&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1000ms. It must be greater than the refresh period and a multiple&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;of 1000. When it is less than the refresh period it is changed to the&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;refresh period; when it is not a multiple of 1000 it is rounded up to a&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;multiple of 1000. For example, 1500 is changed&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;to 2000.&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;When the OTDR measuring mode is real time this value has no&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;effect: real-time mode uses the refresh period above both as its&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;refresh period and as its measuring time.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>15s</source>
        <translation>15s</translation>
    </message>
    <message>
        <source>30s</source>
        <translation>30s</translation>
    </message>
    <message>
        <source>60s</source>
        <translation>60s</translation>
    </message>
    <message>
        <source>120s</source>
        <translation>120s</translation>
    </message>
    <message>
        <source>180s</source>
        <translation>180s</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定光纤的群折射率，使用 32 位浮点数，其值在 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1 到 2 之间&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Sets the fiber&apos;s group index as a 32-bit float between&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1 and 2&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;单位为 dB。影响到结束事件点，典型值为 5。在 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;本 OTDR 模块中，它被定义为当曲线下降到该值 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;时，后续的事件点被滤除；而不是被定义成当某 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;一事件的插入损耗超过该值时，它被作为光纤链 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Float32&lt;/span&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:8.99998pt; color:#000000;&quot;&gt;13 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;路的结束点。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;In dB. Affects the end event; typical value 5. In&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;this OTDR module, once the trace has dropped by this value&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;the following events are filtered out; it does not mean that an&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;event whose insertion loss exceeds this value is taken as the end of&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Float32&lt;/span&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:8.99998pt; color:#000000;&quot;&gt;13 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;the fiber link.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;单位为 dB。影响到非反射事件点。当其值设置为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;0 时，表明使用自动非反射门限。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;In dB. Affects the non-reflective events. A value of&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;0 selects the automatic non-reflective threshold.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>上位机取消当前测试</source>
        <translation>Host cancels the current test</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;确定是取消还是终止当前测试。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;取消测试是完全取消，结束测试进入空闲模式， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;并把当前获得的数据全部丢弃； &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;终止测试则是停止测试进入空闲模式，以当前获 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;得的数据为基础进行数据处理。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Chooses whether to cancel or to abort the current test.&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Cancel drops the test completely: the module ends the test, goes idle&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;and discards all the data gathered so far;&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;abort stops the test and goes idle, then processes the data&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;gathered so far.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>取消测试</source>
        <translation>Cancel test</translation>
    </message>
    <message>
        <source>终止测试</source>
        <translation>Abort test</translation>
    </message>
    <message>
        <source>设置IP信息</source>
        <translation>Set the IP information</translation>
    </message>
    <message>
        <source>127.0.0.1</source>
        <translation>127.0.0.1</translation>
    </message>
    <message>
        <source>查测量状态</source>
        <translation>Query the measurement status</translation>
    </message>
    <message>
        <source>设置额外测量参数</source>
        <translation>Set extra measuring parameters</translation>
    </message>
    <message>
        <source>采样精度：低</source>
        <translation>Sampling accuracy: low</translation>
    </message>
    <message>
        <source>采样精度：高</source>
        <translation>Sampling accuracy: high</translation>
    </message>
    <message>
        <source>鬼影设置：不查找</source>
        <translation>Ghosts: not searched</translation>
    </message>
    <message>
        <source>鬼影设置：自动排除</source>
        <translation>Ghosts: excluded automatically</translation>
    </message>
    <message>
        <source>模块复位周期</source>
        <translation>Module reset period</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;上位机与 OTDR 模块建立 5000 通信端口的 TCP 连接之后，如果 1min 之内没有数据交 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;换，则 OTDR 模块自动断开连接并复位；当上位机与 OTDR 模块之间未建立 5000 端口的 TCP 连接 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;前，则每 1h 自动复位一次，此时间称为空闲状态下的定时复位周期。上位机可以使用该命令来 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设置此复位周期。&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;以分钟为单位的复位周期，最小 1min，最大 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;0x2222222min&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Once the host has a TCP connection to the OTDR module on communication port 5000, if no data is exchanged&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;within 1min the OTDR module closes the connection and resets; while the host has no TCP connection on port 5000&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;the module resets every 1h, the timed reset period of the idle state. The host can set&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;this reset period with this command.&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Reset period in minutes, minimum 1min, maximum&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;0x2222222min&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>UART</source>
        <translation>UART</translation>
    </message>
    <message>
        <source>设置/查询IP信息</source>
        <translation>Set/query the IP information</translation>
    </message>
    <message>
        <source>设置/查询VLAN</source>
        <translation>Set/query the VLAN</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;37a&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;37a&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>IP复位</source>
        <translation>IP reset</translation>
    </message>
    <message>
        <source>系统复位</source>
        <translation>System reset</translation>
    </message>
    <message>
        <source>获取模块版本号</source>
        <translation>Get the module version</translation>
    </message>
    <message>
        <source>获取apd温度值</source>
        <translation>Get the APD temperature</translation>
    </message>
    <message>
        <source>获取cpu温度值</source>
        <translation>Get the CPU temperature</translation>
    </message>
    <message>
        <source>获取本模块支持的波长</source>
        <translation>Get the wavelengths this module supports</translation>
    </message>
    <message>
        <source>获取本模块序列号</source>
        <translation>Get this module&apos;s serial number</translation>
    </message>
    <message>
        <source>获取采集板配置信息</source>
        <translation>Get the acquisition board configuration</translation>
    </message>
    <message>
        <source>设置/保存拼合文件</source>
        <translation>Set/save the merged file</translation>
    </message>
    <message>
        <source>设置RS232为内部校准模式</source>
        <translation>Set RS232 to internal calibration mode</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>ERROR!</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Not Check</source>
        <translation>Not Check</translation>
    </message>
    <message>
        <source>Ave. Num</source>
        <translation>Ave. Num</translation>
    </message>
    <message>
        <source>Ave. Time</source>
        <translation>Ave. Time</translation>
    </message>
    <message>
        <source>Ave. mode</source>
        <translation>Ave. mode</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>RealTime</source>
        <translation>RealTime</translation>
    </message>
    <message>
        <source>Kestrane - Protocol A</source>
        <translation>Kestrane - Protocol A</translation>
    </message>
    <message>
        <source>Kestrane - Protocol A(Circulation mode)</source>
        <translation>Kestrane - Protocol A(Circulation mode)</translation>
    </message>
    <message>
        <source>Kestrane - Protocol B</source>
        <translation>Kestrane - Protocol B</translation>
    </message>
    <message>
        <source>Kestrane - Protocol B(Circulation mode)</source>
        <translation>Kestrane - Protocol B(Circulation mode)</translation>
    </message>
    <message>
        <source>Kestrane - Protocol C</source>
        <translation>Kestrane - Protocol C</translation>
    </message>
    <message>
        <source>Kestrane - Protocol C(Circulation mode)</source>
        <translation>Kestrane - Protocol C(Circulation mode)</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Please connect the OTDR module first!</source>
        <translation>Please connect the OTDR module first!</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Connect
OFF</source>
        <translation>Connect
OFF</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Connect
Module</source>
        <translation>Connect
Module</translation>
    </message>
    <message>
        <source>Update error!</source>
        <translation>Update error!</translation>
    </message>
    <message>
        <source>Please select the communication connection mode with uart &amp; TCP/IP first!</source>
        <translation>Please select the communication connection mode with uart &amp; TCP/IP first!</translation>
    </message>
    <message>
        <source>Update Failed</source>
        <translation>Update Failed</translation>
    </message>
    <message>
        <source>Invalid IP address, netmask or gateway</source>
        <translation>Invalid IP address, netmask or gateway</translation>
    </message>
    <message>
        <source>Please set the parameters first</source>
        <translation>Please set the parameters first</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>Connection abnormal</source>
        <translation>Connection abnormal</translation>
    </message>
    <message>
        <source>Measuring</source>
        <translation>Measuring</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>fail to get sor</source>
        <translation>fail to get sor</translation>
    </message>
    <message>
        <source>TCP/IP Settings</source>
        <translation>TCP/IP Settings</translation>
    </message>
    <message>
        <source>IP setting is successful,the OTDR module will take effect after restarting!</source>
        <translation>IP setting is successful,the OTDR module will take effect after restarting!</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>The module closed the connection.</source>
        <translation>The module closed the connection.</translation>
    </message>
    <message>
        <source>The module did not answer.</source>
        <translation>The module did not answer.</translation>
    </message>
    <message>
        <source>The module did not answer the heartbeat.</source>
        <translation>The module did not answer the heartbeat.</translation>
    </message>
    <message>
        <source>The port to the module was lost.</source>
        <translation>The port to the module was lost.</translation>
    </message>
    <message>
        <source>The module&apos;s answer ended after %1 of %2 bytes.</source>
        <translation>The module&apos;s answer ended after %1 of %2 bytes.</translation>
    </message>
    <message>
        <source>The module&apos;s answer did not end; the link was closed.</source>
        <translation>The module&apos;s answer did not end; the link was closed.</translation>
    </message>
    <message>
        <source>The connection to the module could not be made.</source>
        <translation>The connection to the module could not be made.</translation>
    </message>
    <message>
        <source>The module&apos;s answers could not be read: check the port&apos;s baud rate.</source>
        <translation>The module&apos;s answers could not be read: check the port&apos;s baud rate.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>No result file</source>
        <translation>No result file</translation>
    </message>
    <message>
        <source>the module refused the file</source>
        <translation>the module refused the file</translation>
    </message>
    <message>
        <source>the TFTP client could not be started</source>
        <translation>the TFTP client could not be started</translation>
    </message>
    <message>
        <source>the file could not be read</source>
        <translation>the file could not be read</translation>
    </message>
    <message>
        <source>the file could not be written: %1</source>
        <translation>the file could not be written: %1</translation>
    </message>
    <message>
        <source>A measurement is running.</source>
        <translation>A measurement is running.</translation>
    </message>
    <message>
        <source>The result file is on its way.</source>
        <translation>The result file is on its way.</translation>
    </message>
    <message>
        <source>The firmware is being sent to the module.</source>
        <translation>The firmware is being sent to the module.</translation>
    </message>
    <message>
        <source>A circulation run waits for its next measurement.</source>
        <translation>A circulation run waits for its next measurement.</translation>
    </message>
    <message>
        <source>The last measurement has not been saved.</source>
        <translation>The last measurement has not been saved.</translation>
    </message>
    <message>
        <source>Close Kestrane</source>
        <translation>Close Kestrane</translation>
    </message>
    <message>
        <source>Close the program all the same?</source>
        <translation>Close the program all the same?</translation>
    </message>
    <message>
        <source>no answer from the module&apos;s TFTP server</source>
        <translation>no answer from the module&apos;s TFTP server</translation>
    </message>
    <message>
        <source>The module simulator serves TFTP on port 69 only when started as root with --tftp-port 69.</source>
        <translation>The module simulator serves TFTP on port 69 only when started as root with --tftp-port 69.</translation>
    </message>
    <message>
        <source>Fetching the result...</source>
        <translation>Fetching the result...</translation>
    </message>
    <message>
        <source>OTDR module update failed</source>
        <translation>OTDR module update failed</translation>
    </message>
    <message>
        <source>Reconnect the OTDR module failed!</source>
        <translation>Reconnect the OTDR module failed!</translation>
    </message>
    <message>
        <source>The network address of the OTDR module is not known yet.</source>
        <translation>The network address of the OTDR module is not known yet.</translation>
    </message>
    <message>
        <source>The OTDR module is not connected.</source>
        <translation>The OTDR module is not connected.</translation>
    </message>
    <message>
        <source>Measuring needs TCP/IP: connect with &quot;TCP/IP&quot; or &quot;UART &amp; TCP/IP&quot;.</source>
        <translation>Measuring needs TCP/IP: connect with &quot;TCP/IP&quot; or &quot;UART &amp; TCP/IP&quot;.</translation>
    </message>
    <message>
        <source>The module still reports version %1.</source>
        <translation>The module still reports version %1.</translation>
    </message>
    <message>
        <source>The OTDR module took the new IP address %1</source>
        <translation>The OTDR module took the new IP address %1</translation>
    </message>
    <message>
        <source>OTDR module updated to version %1</source>
        <translation>OTDR module updated to version %1</translation>
    </message>
    <message>
        <source>The OTDR module took the update file and is restarting with it</source>
        <translation>The OTDR module took the update file and is restarting with it</translation>
    </message>
    <message>
        <source>Do not switch it off; connect again once it has restarted to read its new version.</source>
        <translation>Do not switch it off; connect again once it has restarted to read its new version.</translation>
    </message>
    <message>
        <source>The module&apos;s TFTP port 69 must be reachable over UDP from this PC: check its address and any firewall between.</source>
        <translation>The module&apos;s TFTP port 69 must be reachable over UDP from this PC: check its address and any firewall between.</translation>
    </message>
    <message>
        <source>The module may speak another protocol: choose Protocol &gt; Select protocol. Or it listens at another address or port: press &quot;Connect OFF&quot;, then &quot;Connect Module&quot;, and correct them.</source>
        <translation>The module may speak another protocol: choose Protocol &gt; Select protocol. Or it listens at another address or port: press &quot;Connect OFF&quot;, then &quot;Connect Module&quot;, and correct them.</translation>
    </message>
    <message>
        <source>To connect again, press &quot;Connect OFF&quot;, then &quot;Connect Module&quot;, and connect in the dialog.</source>
        <translation>To connect again, press &quot;Connect OFF&quot;, then &quot;Connect Module&quot;, and connect in the dialog.</translation>
    </message>
    <message>
        <source>Measuring: the module has not answered for %1 s</source>
        <translation>Measuring: the module has not answered for %1 s</translation>
    </message>
</context>
<context>
    <name>TestLines</name>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
</context>
<context>
    <name>dialog_check</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Check usbmode:</source>
        <translation>Check usbmode:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Select usbmode:</source>
        <translation>Select usbmode:</translation>
    </message>
    <message>
        <source>usbmode TMC</source>
        <translation>usbmode TMC</translation>
    </message>
    <message>
        <source>usbmode COM</source>
        <translation>usbmode COM</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
</context>
</TS>
